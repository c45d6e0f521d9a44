// Identifiers of the program's resources, controls, commands and timers.
#pragma once

// Dialog templates
#define IDD_ABOUT                 100
#define IDD_MAIN                  102
#define IDD_EDIT_CONTROLS         138

// Strings
#define IDS_ABOUT_ITEM            101
#define IDS_SOCKETS_FAILED        103
#define IDS_LOCK_FAILED           105

// The help page's copy among the resources
#define IDR_HELP_PAGE             104

// Icon
#define IDI_MAIN                  128

// The nine status pictures
#define IDB_STATUS_FLOW_4         129
#define IDB_STATUS_LINKED         130
#define IDB_STATUS_IDLE           131
#define IDB_STATUS_SOLID          132
#define IDB_STATUS_WAIT_A         133
// The picture numbers do not follow the frame order: FLOW_1 to FLOW_3 are 134 to 136 while FLOW_4
// is 129, so a frame's identifier cannot be found by adding to IDB_STATUS_FLOW_1.
#define IDB_STATUS_FLOW_1         134
#define IDB_STATUS_FLOW_2         135
#define IDB_STATUS_FLOW_3         136
#define IDB_STATUS_WAIT_B         137

// Main dialog controls
#define IDC_SOURCE_PORT           1000
#define IDC_DEST_PORT             1001
#define IDC_DEST_IP               1002
#define IDC_START                 1003
#define IDC_STOP                  1004
#define IDC_IN_TO_OUT_LOSS        1007
#define IDC_OUT_TO_IN_LOSS        1008
#define IDC_MONITOR_LIST          1009
#define IDC_STATUS_PICTURE        1018
#define IDC_PRESERVE_ORDER        1019
#define IDC_DISPLAY_BYTES         1020
#define IDC_DISPLAY_BANDWIDTH     1022
#define IDC_DISPLAY_PACKETS       1023
#define IDC_ABOUT_BUTTON          1028
#define IDC_IN_TO_OUT_DELAY       1032
#define IDC_OUT_TO_IN_DELAY       1033
#define IDC_IN_TO_OUT_TYPE        1034
#define IDC_OUT_TO_IN_TYPE        1035
#define IDC_IN_TO_OUT_JITTER      1036
#define IDC_OUT_TO_IN_JITTER      1037

// Per-conversation editor controls
#define IDC_EDIT_IN_TO_OUT_DELAY  1005
#define IDC_EDIT_OUT_TO_IN_DELAY  1006
// The editor's numbers repeat ones in the main dialog's list (1009 is also IDC_MONITOR_LIST, 1036
// and 1037 the jitter boxes); a control identifier need only be unique within its own dialog, so a
// new editor control must differ from the other IDC_EDIT values.
#define IDC_EDIT_IN_TO_OUT_JITTER 1009
#define IDC_EDIT_OUT_TO_IN_JITTER 1010
#define IDC_EDIT_IN_TO_OUT_TYPE   1036
#define IDC_EDIT_OUT_TO_IN_TYPE   1037
#define IDC_EDIT_IN_TO_OUT_LOSS   1038
#define IDC_EDIT_OUT_TO_IN_LOSS   1039

// About box controls
#define IDC_ABOUT_LINE1           1023
#define IDC_ABOUT_LINE2           1024
#define IDC_ABOUT_LINE3           1025
#define IDC_ABOUT_LINE4           1026
#define IDC_ABOUT_BACKGROUND      1027
#define IDC_ABOUT_HELP            1029

// The system menu's about command
#define IDM_ABOUT_ITEM            0x0010

// Timers
#define IDT_FADE                  500
// If both timers are set on one window, their identifiers must differ, since SetTimer with an
// identifier already in use on that window replaces that timer.
#define IDT_MONITOR               1234
