// The face terminal library: HwDev_Execute sends one command to the terminal named in the
// device text and hands back the terminal's result text. No Qt: it is loaded into other programs.
#include "Connection.h"
#include "FaceLibrary.h"
#include "FaceText.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

std::string failureText(const std::string& reason) {
    return "Return result=\"fail\" reason=\"" + terminals::faceValue(reason) + "\"\nEnd";
}

// The text handed out stays valid until the next call on the same thread.
thread_local std::string t_result;

std::string execute(std::string_view device, std::string_view command) {
    const auto address = terminals::faceAttribute(device, "ip_address");
    const auto portText = terminals::faceAttribute(device, "port_number");
    const auto password = terminals::faceAttribute(device, "password").value_or(std::string());
    const long long port = portText ? terminals::toInt(*portText).value_or(0) : 0;
    if (!address || address->empty() || port <= 0 || port > 65535) return failureText("bad device text");
    if (command.empty()) return failureText("empty command");
    std::string error;
    const int timeout = terminals::defaultTimeoutMs();
    auto link = terminals::Link::connectTcp(*address, int(port), timeout, &error);
    if (!link) return failureText("connect: " + error);
    link->start();
    const auto reply = link->call("Execute", {password, std::string(command)}, timeout);
    link->close();
    if (!reply.ok || reply.values.empty())
        return failureText(reply.error.empty() ? "no answer" : reply.error);
    return reply.values.front();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int HwDev_Execute(const char* device, int deviceLength,
                                                                    const char* command, int commandLength,
                                                                    char** result, int* resultLength,
                                                                    int reserved) {
    (void)reserved;
    // Never read past a terminating NUL, whatever length the caller passes.
    const std::string_view dev = device && deviceLength > 0
                                     ? std::string_view(device, strnlen(device, std::size_t(deviceLength)))
                                     : std::string_view();
    const std::string_view cmd = command && commandLength > 0
                                     ? std::string_view(command, strnlen(command, std::size_t(commandLength)))
                                     : std::string_view();
    try {
        t_result = execute(dev, cmd);
    } catch (...) {
        t_result = failureText("internal error");
    }
    if (result) *result = t_result.data();
    if (resultLength) *resultLength = int(t_result.size());
    return t_result.rfind("Return result=\"success\"", 0) == 0 ? 0 : 1;
}

static_assert(std::is_same_v<decltype(&HwDev_Execute), HwDevExecuteFn>,
              "HwDev_Execute must match HwDevExecuteFn");
