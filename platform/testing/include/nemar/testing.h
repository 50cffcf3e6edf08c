// The platform's test library (folder: platform/testing), for the platform's own tests, the
// programs' tests and the benchmarks. This header gathers what most device tests use; each
// part has a header of its own under nemar/testing/:
//   eventually.h          Eventually: waiting for a condition with a time limit
//   device_test.h         DeviceTest: a fresh root, the model's registry, devicehost in-process
//   booted_device_test.h  BootedDeviceTest: a root laid and started by devicectl, booted
//   temp_folder.h         TempFolder: a fresh host folder, removed afterwards
//   temp_device_root.h    TempDeviceRoot: a fresh empty root without devicehost
//   in_process_device.h   InProcessDevice: devicehost on a thread (also for benchmarks)
//   device_paths.h        device paths joined to a root or mapped as the file calls map them
//   child_process.h       RunProgram, ChildProcess: host programs from argument vectors
//   kill_points.h         KillAfterAcknowledged: a writer killed in the middle of its writes
//   devicectl.h           RunDevicectl: the build's devicectl on a root
//   device_hardware.h     keys, cables, battery, USB host; the hardware's state, driver calls
//   screenshot.h          the panel's screenshot and PNG files as pixels
//   panel_probe.h         PanelShows: what the panel shows at a few points
//   posted_input.h        pen and key messages posted to a window
//   recording_window.h    windows that record what reaches them (another program's stand-in)
//   message_pump.h        PumpMessages: the test thread's queued messages dispatched
//   window_peer.h         PeerProcess: a second program with one window
//   dib_dc.h              DibDc: a memory DC over a DIB section, its pixels
//   memory_picture.h      MemoryPicture: a memory DC like the window surfaces
//   com_test_root.h       ComTestRoot: a root with COM initialised (nemar_com_testing)
//   media_fixtures.h      tones, WAV files, a root for media graphs (nemar_dshow_testing)
//   dshow_test_filters.h  a test source and a recording sink (nemar_dshow_testing)
#pragma once

#include <nemar/testing/device_test.h>
#include <nemar/testing/eventually.h>

#include <nemar/unique_handle.h>
#include <windef.h>
