// msgqueue.h: point-to-point message queues (folder: platform/devices). The programs use them
// only to receive the power manager's notifications, so a queue is created unnamed for
// reading; its handle is waitable (signalled while a message waits) and is closed with
// CloseMsgQueue.
#pragma once

#include <windef.h>

typedef struct MSGQUEUEOPTIONS_OS {
    DWORD dwSize;         // @0: sizeof(MSGQUEUEOPTIONS), 20
    DWORD dwFlags;        // @4: MSGQUEUE_NOPRECOMMIT, MSGQUEUE_ALLOW_BROKEN
    DWORD dwMaxMessages;  // @8: 0 for no limit
    DWORD cbMaxMessage;   // @12: largest message in bytes
    BOOL bReadAccess;     // @16: TRUE for the reading end
} MSGQUEUEOPTIONS, *LPMSGQUEUEOPTIONS, *PMSGQUEUEOPTIONS;
static_assert(sizeof(MSGQUEUEOPTIONS) == 20);

#define MSGQUEUE_NOPRECOMMIT 0x00000001
#define MSGQUEUE_ALLOW_BROKEN 0x00000002
#define MSGQUEUE_MSGALERT 0x00000001  // a message's flag: an alert message

// A new queue. A named queue, or a writing end, is not provided: NULL with
// ERROR_NOT_SUPPORTED. NULL with ERROR_INVALID_PARAMETER for a wrong dwSize or no
// cbMaxMessage, ERROR_SERVICE_NOT_ACTIVE without a devicehost.
HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options);

// Takes the oldest message, waiting up to timeoutMs (INFINITE: no limit) for one. FALSE with
// ERROR_TIMEOUT when none came, ERROR_INSUFFICIENT_BUFFER when the message is longer than the
// buffer (it stays in the queue), ERROR_INVALID_HANDLE for a handle that is not a queue.
// *flags (when given) receives the message's flags, 0 for the power manager's.
BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferBytes, LPDWORD bytesRead,
                  DWORD timeoutMs, DWORD* flags);

BOOL CloseMsgQueue(HANDLE queue);
