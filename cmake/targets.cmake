# Each folder of src/ and tests/ is one target, made of every source file in and below it.

function(folder_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_layer(<name> <what it stands on>...): the current folder as a static library.
function(add_layer name)
    folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# deliver(<target> <file name>): puts a stripped copy of a program or library into build/dist/.
function(deliver target file_name)
    add_custom_command(
        OUTPUT ${DIST_DIR}/${file_name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
        COMMAND ${CMAKE_STRIP} -o ${DIST_DIR}/${file_name} $<TARGET_FILE:${target}>
        DEPENDS ${target}
        COMMENT "Delivering ${file_name}")
    add_custom_target(deliver_${target} ALL DEPENDS ${DIST_DIR}/${file_name})
    add_dependencies(dist deliver_${target})
endfunction()

add_custom_target(dist)
