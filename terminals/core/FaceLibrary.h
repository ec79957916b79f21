#pragma once
// The face terminal library: one C function, looked up by name in the shared object
// "libHwDevComm.so" (built into the program folder's bin directory).
//
//   int HwDev_Execute(const char* device, int deviceLength,
//                     const char* command, int commandLength,
//                     char** result, int* resultLength, int reserved);
//
// device:  "DeviceInfo(dev_id = \"0\" dev_type = \"HW_HDCP\" comm_type = \"ip\"
//           ip_address = \"…\" port_number = \"…\" password = \"…\")"
// command: "GetRecord(start_time=\"…\" end_time=\"…\")", "DeleteAllRecord()",
//          "GetDeviceInfo()", "InitDeviceAdmin()".
// result:  set to a NUL-terminated text owned by the library, valid until the next call on the
//          same thread or until the library is unloaded: copy it at once. Lines separated by
//          "\n"; the first line carries result="success" (or result="fail" with reason="…");
//          GetRecord adds one line per record (` id="…" time="…" status="…" workcode="…"`) and a
//          closing line. resultLength receives the text's length in bytes. reserved must be 0.
// Return value: 0 on success, non-zero otherwise (callers may ignore it and read the text).
#ifdef __cplusplus
extern "C" {
#endif

typedef int (*HwDevExecuteFn)(const char* device, int deviceLength, const char* command, int commandLength,
                              char** result, int* resultLength, int reserved);

#ifdef __cplusplus
}
#endif

#define HWDEV_LIBRARY_FILE_NAME "libHwDevComm.so"
#define HWDEV_EXECUTE_SYMBOL "HwDev_Execute"
