// Identifiers of the framework tests' own dialogs and strings.
#pragma once

#define IDD_TEST          200
#define IDD_NESTED        201
#define IDD_MISSING       299

#define IDC_TEST_EDIT     1101
#define IDC_RADIO_A       1111
#define IDC_RADIO_LABEL   1112
#define IDC_RADIO_B       1113
#define IDC_RADIO_C       1114
#define IDC_NEXT_GROUP    1120
#define IDC_RADIO_D       1121
#define IDC_PUSH          1130

#define IDS_TEST_TEXT     300
#define IDS_MISSING_TEXT  399
