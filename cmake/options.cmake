# Compiler and linker options that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# Macros can observe every rounding and every integer wrap-around, so the compiler may neither
# fuse multiplications and additions nor assume that signed arithmetic stays in range. They also
# look at the same memory as different types.
add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Werror;-Wno-missing-field-initializers>"
    "$<$<COMPILE_LANGUAGE:CXX>:-ffp-contract=off;-fwrapv;-fno-strict-aliasing>")

if(WIN32)
    enable_language(RC)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-O2>)
    add_compile_definitions(_WIN32_WINNT=0x0601)
    math(EXPR stack_size "64 * 1024 * 1024")
    add_link_options(-static -Wl,--stack,${stack_size})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-msse2;-mfpmath=sse>")
    endif()
else()
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(-O1 -g1 ${sanitizers})
    add_link_options(${sanitizers})
endif()

# The folder that a user copies to Windows. Both Windows builds deliver into it.
set(DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist)
