// The ids of the program's resources and of the main dialog's controls.
#pragma once

#include "framework/win_types.h"

// Resources.
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_ZENTRIK_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDB_SIDE_PICTURE = 129;
constexpr UINT IDR_TRAY_MENU = 130;
// The tray icon while the last synchronisation succeeded, and after it failed.
constexpr UINT IDI_TRAY_OK = 131;
constexpr UINT IDI_TRAY_FAILED = 132;
constexpr UINT IDD_HISTORY_DIALOG = 133;

// Commands: the window menu's about item and the tray menu's items (their
// prompt strings have the same ids).
constexpr UINT IDM_ABOUTBOX = 0x0010;
constexpr UINT ID_TRAY_OPEN = 32771;
constexpr UINT ID_TRAY_EXIT = 32772;
constexpr UINT ID_TRAY_SYNC_NOW = 32773;
constexpr UINT ID_TRAY_HISTORY = 32774;

// Controls of dialog 102. Its "Exit" button is IDCANCEL (2).
constexpr int IDC_READ_PORT = 3;
constexpr int IDC_SAVE_TO_FILE = 4;
constexpr int IDC_SYNC_NOW = 5;
constexpr int IDC_HELP_BUTTON = 6;
constexpr int IDC_ABOUT = 7;
constexpr int IDC_STATUS = 1001;
constexpr int IDC_SYNC_TIME = 1002;
constexpr int IDC_TIME_BEFORE = 1003;
constexpr int IDC_EVERY = 1004;
constexpr int IDC_PORT = 1005;
constexpr int IDC_NMEA_DEFAULTS = 1006;
constexpr int IDC_COMMANDS = 1007;
constexpr int IDC_BUFF_SIZE = 1008;
constexpr int IDC_BAUD = 1009;
constexpr int IDC_PARITY = 1010;
constexpr int IDC_DATA = 1011;
constexpr int IDC_STOP = 1012;
constexpr int IDC_BUFFER = 1013;
constexpr int IDC_HIDE = 1014;
constexpr int IDC_ZDA_DETECTED = 1015;
constexpr int IDC_TIME_AFTER = 1016;
constexpr int IDC_TIME_CMD = 1019;
constexpr int IDC_ZDA_PLAIN = 1021;
constexpr int IDC_ZDA_MINUS_DST = 1022;
constexpr int IDC_ZDA_PC_ZONE = 1023;
constexpr int IDC_ERRORS = 1024;
constexpr int IDC_IGNORE_CHECKSUM = 1026;

// Controls of the history window. Its "Close" button is IDCANCEL.
constexpr int IDC_HISTORY_DAY = 1101;
constexpr int IDC_HISTORY_WEEK = 1102;
constexpr int IDC_HISTORY_DRIFT = 1103;
constexpr int IDC_HISTORY_COUNTS = 1104;
