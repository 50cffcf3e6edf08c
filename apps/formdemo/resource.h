// formdemo's resource ids: the frame's string and icon, the form view, the options dialog and
// their controls.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_FORMDEMO_FORM 101
#define IDD_OPTIONS 102

// The form view's controls.
#define IDC_NAME 1001
#define IDC_REPEAT 1002
#define IDC_OPTIONS 1003
#define IDC_PLAY 1004
#define IDC_STATUS 1005
#define IDC_LIST 1006
#define IDC_KIND 1007
#define IDC_NOTES 1008
#define IDC_TABLE 1009

// The options dialog's controls.
#define IDC_OPT_TITLE 1101
#define IDC_OPT_LOOP 1102
#define IDC_OPT_SPEED 1103
#define IDC_OPT_VOICE 1104
