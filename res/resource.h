#pragma once

// The numbers by which the program's resources and controls are addressed.

// Dialog templates, strings and icons.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_SCRIVEL_DIALOG 102
#define IDR_MAINFRAME 128

// Controls of the main dialog. Close is IDCANCEL (2); 1007 is not used.
#define IDC_DRAWING_AREA 1000
#define IDC_LINE 1001
#define IDC_CIRCLE 1002
#define IDC_SAVE 1003
#define IDC_LINE_LOOP 1004
#define IDC_RECTANGLE 1005
#define IDC_LINE_STRIP 1006
#define IDC_RED 1008
#define IDC_YELLOW 1009
#define IDC_BLUE 1010
#define IDC_WHITE 1011
#define IDC_GREEN 1012
#define IDC_ORANGE 1013

// The system command of the About entry in the dialog's system menu.
#define IDM_ABOUTBOX 0x0010
