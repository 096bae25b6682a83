// The numbers of the module's resources, for the resource script and for the code.
#pragma once

#define IDS_TESSARON 1
#define IDS_TESSARON_PPG 2
#define IDS_TESSARON_PPG_CAPTION 200

#define IDB_TESSARON 1
#define IDI_ABOUT 1

#define IDD_ABOUTBOX 1
#define IDD_PROPPAGE 200
