// The numbers of the IDE's resources and commands. Macros, for the resource compiler's sake.
#pragma once

#include "ide/framework/command_ids.h"

// The menu, the accelerators, the icon, the toolbar's bitmap and the document strings.
#define IDR_MAIN 128

#define IDD_ABOUT 100
#define IDD_INPUT 130
#define IDC_INPUT_TEXT 1000
#define IDC_INPUT_PROMPT 1001

// Each of these is the RunCommand of the same number.
#define IDM_DEBUG_GO 31001
#define IDM_DEBUG_START_AT_LABEL 31002
#define IDM_DEBUG_STOP 31003
#define IDM_DEBUG_CONTINUE 31004
#define IDM_DEBUG_SINGLE_STEP 31005
#define IDM_DEBUG_TRACE 31006
#define IDM_DEBUG_WATCH_WINDOW 31007
#define IDM_DEBUG_STEP_OUT 31008
#define IDM_DEBUG_RUN_TO_CURSOR 31009
#define IDM_DEBUG_STEP_OVER 31010
#define IDM_DEBUG_SET_NEXT 31011
#define IDM_DEBUG_EXECUTE_LINE 31012
#define IDM_DEBUG_PLOT 31013
#define IDM_DEBUG_HELP 31014
#define IDM_DEBUG_PROFILER 31015
#define IDM_DEBUG_SHOW_VALUE 31016
#define IDM_DEBUG_DISABLE_STOP 31017
#define IDM_DEBUG_BLOCK_END 31019
#define IDM_DEBUG_BREAKPOINT 31020

#define IDM_DEBUG_FIRST 31000
#define IDM_DEBUG_SHOW_VALUE_NOW 31018
#define IDM_DEBUG_LAST 31029

// The items of ExtMenu.ini.
#define IDM_USER_FIRST 31200
#define IDM_USER_LAST 31455

#define IDM_NEW_DOCUMENT 32771
#define IDM_EXECUTE_COMMAND 32774
#define IDM_EXECUTE_GO 32775
#define IDM_HELP_SYNTAX 32776
#define IDM_HELP_WORD 32777
#define IDM_RUN 32778
#define IDM_EDIT_FIND_PREVIOUS 32789
#define IDM_BUILD_COMPILE 32790
#define IDM_WINDOW_CONSOLE 32791
#define IDM_WINDOW_DATA 32792
#define IDM_VIEW_ON_DESKTOP 32795
#define IDM_HELP_DIALOG 32796
#define IDM_VIEW_INI_FILE 32797
#define IDM_FILE_NEW_WIZARD 32798
#define IDM_START_PROCESS 32799
#define IDM_STOP_PROCESS 32800

// Has a key and nothing behind it.
#define IDM_RESERVED 57680
