// notify.h: user notifications, the device's alarm clock (folder: platform/devices). A
// time notification names a program and its arguments; devicehost starts the program at the
// time, waking the device if it sleeps. The store of notifications is kept in the device root
// and survives devicehost's restarts. Only time notifications (CNT_TIME) are provided.
#pragma once

#include <windef.h>

#define CNT_EVENT 1
#define CNT_TIME 2
#define CNT_PERIOD 3
#define CNT_CLASSICTIME 4

// The trigger as a program fills it: dwSize is 52 on the device, whose pointers are 4 bytes;
// any size from 52 up to this record's is taken.
typedef struct UserNotificationTrigger {
    DWORD dwSize;
    DWORD dwType;   // CNT_TIME
    DWORD dwEvent;  // 0 for time notifications
    WCHAR* lpszApplication;
    WCHAR* lpszArguments;
    SYSTEMTIME stStartTime;  // local time
    SYSTEMTIME stEndTime;
} CE_NOTIFICATION_TRIGGER, *PCE_NOTIFICATION_TRIGGER;

// The user interface of a notification; not provided (pass NULL).
typedef struct UserNotificationType {
    DWORD ActionFlags;
    WCHAR* pwszDialogTitle;
    WCHAR* pwszDialogText;
    WCHAR* pwszSound;
    DWORD nMaxSound;
    DWORD dwReserved;
} CE_USER_NOTIFICATION, *PCE_USER_NOTIFICATION;

// What CeGetUserNotification writes at the start of the caller's buffer; the trigger and its
// strings follow in the same buffer, where pcent points.
typedef struct UserNotificationInfoHeader {
    HANDLE hNotification;
    DWORD dwStatus;  // 0: pending
    CE_NOTIFICATION_TRIGGER* pcent;
    CE_USER_NOTIFICATION* pceun;  // NULL
} CE_NOTIFICATION_INFO_HEADER, *PCE_NOTIFICATION_INFO_HEADER;

// Adds a notification (notification NULL) or replaces one. Returns its handle, a device-wide
// number that stays valid across restarts until the notification fires or is cleared; NULL
// with ERROR_INVALID_PARAMETER (no trigger, a size below 52, no application, an invalid
// time), ERROR_NOT_SUPPORTED (not CNT_TIME, or a user notification given),
// ERROR_INVALID_HANDLE (replacing an unknown notification) or ERROR_SERVICE_NOT_ACTIVE.
HANDLE CeSetUserNotificationEx(HANDLE notification, CE_NOTIFICATION_TRIGGER* trigger,
                               CE_USER_NOTIFICATION* userNotification);

// Removes a pending notification; FALSE with ERROR_INVALID_HANDLE when there is none.
BOOL CeClearUserNotification(HANDLE notification);

// The handles of the pending notifications: *handlesNeeded receives their count; they are
// written when `handles` holds that many, else FALSE with ERROR_INSUFFICIENT_BUFFER (a call
// with no buffer asks for the count).
BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD handleCount, LPDWORD handlesNeeded);

// One notification as a CE_NOTIFICATION_INFO_HEADER followed by its trigger and strings:
// *bytesNeeded receives the size; FALSE with ERROR_INSUFFICIENT_BUFFER when the buffer is
// smaller (a call with no buffer asks for the size), ERROR_INVALID_HANDLE when there is none.
BOOL CeGetUserNotification(HANDLE notification, DWORD bufferBytes, LPDWORD bytesNeeded,
                           LPBYTE buffer);
