/*
 * Tests load the device library built next to the simulator binary, resolve its execute entry
 * point and call it the way the transfer code does. Each call passes a DeviceInfo text and a
 * command text and reads back a result text. The simulator plays face terminal 9, and records are
 * added through its "face" control command. The library's answer is split into lines, and each
 * line's attributes are read with terminals::faceAttribute. The first line carries
 * result="success" or "fail".
 */
#include "FaceLibrary.h"
#include "FaceText.h"
#include "QtAppEnvironment.h"
#include "SimProcess.h"

#include <QDir>
#include <QLibrary>
#include <gtest/gtest.h>

namespace {

QString deviceText(quint16 port, const QString& password = {}) {
    return QStringLiteral(
               "DeviceInfo(dev_id = \"0\" dev_type = \"HW_HDCP\" comm_type = \"ip\" ip_address = \"%1\" "
               "port_number = \"%2\" password = \"%3\")")
        .arg(QStringLiteral("127.0.0.1"))
        .arg(port)
        .arg(password);
}

class FaceLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start({{9, "face"}})) << sim.lastError().toStdString();
        // The library file is looked for in the same directory as the simulator binary.
        const QString dir = QFileInfo(SimProcess::binaryPath()).absolutePath();
        library.setFileName(QDir(dir).filePath(QStringLiteral(HWDEV_LIBRARY_FILE_NAME)));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        execute = reinterpret_cast<HwDevExecuteFn>(library.resolve(HWDEV_EXECUTE_SYMBOL));
        ASSERT_NE(execute, nullptr);
    }
    void TearDown() override { library.unload(); }

    // As the transfer code calls it: copy the text at once.
    QString run(const QString& device, const QString& command) {
        const QByteArray dev = device.toLocal8Bit();
        const QByteArray cmd = command.toLocal8Bit();
        char* result = nullptr;
        int length = -1;
        // The return code is ignored here and callers judge by the result line; a null result
        // becomes an empty string.
        execute(dev.constData(), int(dev.size()), cmd.constData(), int(cmd.size()), &result, &length, 0);
        return result ? QString::fromLocal8Bit(result, length) : QString();
    }

    SimProcess sim;
    QLibrary library;
    HwDevExecuteFn execute = nullptr;
};

std::string attr(const QString& line, const char* name) {
    return terminals::faceAttribute(line.toStdString(), name).value_or("<none>");
}

// A period wide enough to cover every record the tests add.
const QString kGetAll =
    QStringLiteral("GetRecord(start_time=\"1900-01-01 00:00:00\" end_time=\"2099-12-31 24:00:00\")");

} // namespace

TEST_F(FaceLibraryTest, RecordsComeBackAsResultText) {
    ASSERT_TRUE(sim.command(QStringLiteral("face 9 12 2010-05-23 08:15:00 2 0")).ok);
    ASSERT_TRUE(sim.command(QStringLiteral("face 9 13 2010-05-23 17:30:05 1 2")).ok);
    // Two records give four lines: the result line, one line per record, and a closing line with
    // no id.
    const QStringList lines = run(deviceText(sim.port(9)), kGetAll).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(attr(lines[0], "result"), "success");
    EXPECT_EQ(attr(lines[0], "id"), "<none>");
    EXPECT_EQ(attr(lines[1], "id"), "12");
    EXPECT_EQ(attr(lines[1], "time"), "2010-05-23 08:15:00");
    EXPECT_EQ(attr(lines[1], "status"), "2");
    EXPECT_EQ(attr(lines[2], "workcode"), "2");
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" id=\"12\"")));
    EXPECT_EQ(attr(lines[3], "id"), "<none>"); // the closing line

    // Period filter of the read command.
    const QStringList morning =
        run(deviceText(sim.port(9)),
            "GetRecord(start_time=\"2010-05-23 00:00:00\" end_time=\"2010-05-23 12:00:00\")")
            .split('\n');
    // Only the 08:15 record falls before noon, leaving the result line, one record and the closing
    // line.
    EXPECT_EQ(morning.size(), 3);
}

TEST_F(FaceLibraryTest, CommandsAndFailures) {
    ASSERT_TRUE(sim.command(QStringLiteral("face 9 12 2010-05-23 08:15:00 2 0")).ok);
    struct Case {
        const char* name;
        QString device;
        QString command;
        std::string result;
    };
    const quint16 port = sim.port(9);
    const Case cases[] = {
        {"device info", deviceText(port), "GetDeviceInfo()", "success"},
        {"remove administrators", deviceText(port), "InitDeviceAdmin()", "success"},
        {"unknown command", deviceText(port), "Reboot()", "fail"},
        {"no address", "DeviceInfo(dev_id = \"0\")", "GetDeviceInfo()", "fail"},
        {"port not a number", deviceText(0).replace("port_number = \"0\"", "port_number = \"x\""),
         "GetDeviceInfo()", "fail"},
        {"nobody listening", deviceText(1), "GetDeviceInfo()", "fail"},
        {"empty command", deviceText(port), "", "fail"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attr(run(c.device, c.command).section('\n', 0, 0), "result"), c.result) << c.name;

    EXPECT_EQ(attr(run(deviceText(port), "DeleteAllRecord()"), "result"), "success");
    // After all records are deleted, only the result line and the closing line remain.
    EXPECT_EQ(run(deviceText(port), kGetAll).split('\n').size(), 2);

    ASSERT_TRUE(sim.command(QStringLiteral("password 9 1234")).ok);
    // With a password set on the terminal, a device text without it fails and one carrying "1234"
    // succeeds.
    EXPECT_EQ(attr(run(deviceText(port), "GetDeviceInfo()"), "result"), "fail");
    EXPECT_EQ(attr(run(deviceText(port, "1234"), "GetDeviceInfo()"), "result"), "success");

    QStringList ops;
    for (const auto& e : sim.journal(9))
        ops << e.op;
    EXPECT_TRUE(ops.contains("GetDeviceInfo"));
    EXPECT_TRUE(ops.contains("DeleteAllRecord"));
}

TEST_F(FaceLibraryTest, ResultPointerAndLengthAreSet) {
    const QByteArray dev = deviceText(sim.port(9)).toLatin1();
    const QByteArray cmd("GetDeviceInfo()");
    char* result = nullptr;
    int length = 0;
    // A length beyond the text's terminating NUL is not read past.
    EXPECT_EQ(
        execute(dev.constData(), int(dev.size()) + 1, cmd.constData(), int(cmd.size()), &result, &length, 0),
        0);
    ASSERT_NE(result, nullptr);
    // length counts exactly the characters up to the NUL.
    EXPECT_EQ(int(strlen(result)), length);
    // Null out-pointers are tolerated.
    EXPECT_EQ(
        execute(dev.constData(), int(dev.size()), cmd.constData(), int(cmd.size()), nullptr, nullptr, 0), 0);
    // Null inputs give a nonzero return, yet result is still pointed at a text whose result is
    // "fail".
    EXPECT_NE(execute(nullptr, 0, nullptr, 0, &result, &length, 0), 0);
    EXPECT_EQ(attr(QString::fromLatin1(result), "result"), "fail");
}
