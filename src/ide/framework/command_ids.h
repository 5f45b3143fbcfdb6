// The commands that any editor has. Macros, so that the resource compiler can read them too.
#pragma once

// Carried out by the framework.
#define IDM_FILE_NEW 57600
#define IDM_FILE_OPEN 57601
#define IDM_FILE_CLOSE 57602
#define IDM_FILE_SAVE 57603
#define IDM_FILE_SAVE_AS 57604
#define IDM_RECENT_FIRST 57616
#define IDM_RECENT_LAST 57631
#define IDM_WINDOW_NEW 57648
#define IDM_WINDOW_ARRANGE 57649
#define IDM_WINDOW_CASCADE 57650
#define IDM_WINDOW_TILE 57651
#define IDM_EXIT 57665
#define IDM_VIEW_TOOLBAR 59392
#define IDM_VIEW_STATUS_BAR 59393

// Carried out by Windows: the list of open windows, and the dialog that shows all of them.
#define IDM_FIRST_CHILD 65280
#define IDM_WINDOW_SELECT 65289

// Left to the application; the framework only knows their prompts.
#define IDM_FILE_PRINT 57607
#define IDM_EDIT_DELETE 57632
#define IDM_EDIT_COPY 57634
#define IDM_EDIT_CUT 57635
#define IDM_EDIT_FIND 57636
#define IDM_EDIT_PASTE 57637
#define IDM_EDIT_FIND_NEXT 57640
#define IDM_EDIT_REPLACE 57641
#define IDM_EDIT_SELECT_ALL 57642
#define IDM_EDIT_UNDO 57643
#define IDM_EDIT_REDO 57644
#define IDM_ABOUT 57664
