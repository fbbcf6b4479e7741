// The PC's side of the USB network: the settings file "./IPinfo.ini", the driver check and
// installation, the adapter search and the address command, with the PC's tools recorded.

#include "linkfixture.h"

#include "shell/network.h"

#include <QDir>
#include <QtTest>

// Lets QList<HostAdapter> serve as a QTest data column type.
Q_DECLARE_METATYPE(QList<HostAdapter>)

namespace {

// init writes this file when none exists or the existing one is rejected as a whole; rows compare
// the file on disk with it byte for byte.
const QByteArray default_File = "IP_Addr = 192.168.7.20\nport = 9175\nuser = root\npass = vorp\nserver_IP = 192.168.7.2\n";

// Reads the settings file from the working directory. It returns an empty array when the file
// cannot be opened, so a missing file and an empty one compare alike.
QByteArray settings_File()
{
    QFile file(QStringLiteral("IPinfo.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY in a void helper returns only from the helper, but its failure still fails the running
// test.
void write_Settings(const QByteArray &bytes)
{
    QFile file(QStringLiteral("IPinfo.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The exact argument list expected for setting a static IPv4 address with mask 255.255.255.0. The
// interface name is a single element, whatever spaces or quotes it holds.
QStringList netsh_Arguments(const QString &interfaceName, const QString &address, const QString &gateway)
{
    return {QStringLiteral("netsh"), "interface", "ipv4", "set", "address", "name", "=", interfaceName,
            "source", "=", "static", "address", "=", address, "mask", "=", "255.255.255.0", "gateway", "=",
            gateway};
}

} // namespace

class TestNetworkSetup : public QObject
{
    Q_OBJECT

private slots:
    // Removes the settings file and the drive folder, so each row starts without either.
    void init()
    {
        QFile::remove(QStringLiteral("IPinfo.ini"));
        QDir(QStringLiteral("drive")).removeRecursively();
    }

    // Each row gives the file before the start (empty for none), the file after init,
    // read_Ip_Info's result, and the server address and port the link then holds.
    void settingsFile_data()
    {
        QTest::addColumn<QByteArray>("file");        // empty: no file
        QTest::addColumn<QByteArray>("afterInit");
        QTest::addColumn<bool>("readBack");          // read_Ip_Info's answer for the file
        QTest::addColumn<QString>("serverIp");
        QTest::addColumn<QString>("port");
        // This password contains the " = " separator itself, and the row below expects that to
        // reject the whole file.
        const QByteArray own = "IP_Addr = 10.1.2.3\nport = 4000\nuser = pyro\npass = p = q\nserver_IP = 10.1.2.4\n";
        const QByteArray good = "IP_Addr = 10.1.2.3\nport = 4000\nuser = pyro\npass = secret\nserver_IP = 10.1.2.4\n";
        QTest::newRow("no file: defaults written") << QByteArray() << default_File << false << "192.168.7.2" << "9175";
        QTest::newRow("defaults read back unchanged") << default_File << default_File << true << "192.168.7.2" << "9175";
        QTest::newRow("own values kept") << good << good << true << "10.1.2.4" << "4000";
        // Lines after the five keys are ignored and are kept unchanged when the file is rewritten.
        QTest::newRow("further lines ignored") << good + "extra = 1\n" << good + "extra = 1\n" << true << "10.1.2.4" << "4000";
        // A layout fault rejects the whole file and brings in all defaults. Faults shown here are
        // missing blanks, another key order, a key in capitals, an extra separator or fewer than
        // five lines.
        QTest::newRow("port without blanks: all defaults")
            << QByteArray("IP_Addr = 10.1.2.3\nport=9175\nuser = pyro\npass = secret\nserver_IP = 10.1.2.4\n")
            << default_File << false << "192.168.7.2" << "9175";
        QTest::newRow("keys in another order: all defaults")
            << QByteArray("port = 4000\nIP_Addr = 10.1.2.3\nuser = pyro\npass = secret\nserver_IP = 10.1.2.4\n")
            << default_File << false << "192.168.7.2" << "9175";
        QTest::newRow("key in capitals: all defaults")
            << QByteArray("IP_ADDR = 10.1.2.3\nport = 4000\nuser = pyro\npass = secret\nserver_IP = 10.1.2.4\n")
            << default_File << false << "192.168.7.2" << "9175";
        QTest::newRow("password holding the separator: all defaults") << own << default_File << false << "192.168.7.2" << "9175";
        QTest::newRow("four lines: all defaults")
            << QByteArray("IP_Addr = 10.1.2.3\nport = 4000\nuser = pyro\npass = secret\n") << default_File << false
            << "192.168.7.2" << "9175";
        // Values the link cannot use fall back to their own defaults; the rest is kept.
        QTest::newRow("port 0") << QByteArray(good).replace("4000", "0")
                                << QByteArray(good).replace("4000", "9175") << false << "10.1.2.4" << "9175";
        // The port must be 1 to 65535 in plain digits. 0, 65536 and +4000 each fall back to 9175
        // alone, keep the other values, and make read_Ip_Info false; 65535 is accepted.
        QTest::newRow("port 65536") << QByteArray(good).replace("4000", "65536")
                                    << QByteArray(good).replace("4000", "9175") << false << "10.1.2.4" << "9175";
        QTest::newRow("port with a sign") << QByteArray(good).replace("4000", "+4000")
                                          << QByteArray(good).replace("4000", "9175") << false << "10.1.2.4" << "9175";
        QTest::newRow("port 65535 kept") << QByteArray(good).replace("4000", "65535")
                                         << QByteArray(good).replace("4000", "65535") << true << "10.1.2.4" << "65535";
        QTest::newRow("controller address with a command")
            << QByteArray(good).replace("10.1.2.4", "10.1.2.4 & del x")
            << QByteArray(good).replace("10.1.2.4", "192.168.7.2") << false << "192.168.7.2" << "4000";
        QTest::newRow("controller address of three parts")
            << QByteArray(good).replace("10.1.2.4", "10.1.2") << QByteArray(good).replace("10.1.2.4", "192.168.7.2")
            << false << "192.168.7.2" << "4000";
        QTest::newRow("controller address with a leading zero")
            << QByteArray(good).replace("10.1.2.4", "10.1.2.04") << QByteArray(good).replace("10.1.2.4", "192.168.7.2")
            << false << "192.168.7.2" << "4000";
        // The PC address falls back to its own default under the same checks, and server_IP keeps
        // its value.
        QTest::newRow("PC address of a name")
            << QByteArray(good).replace("10.1.2.3", "pc.local") << QByteArray(good).replace("10.1.2.3", "192.168.7.20")
            << false << "10.1.2.4" << "4000";
        QTest::newRow("PC address part over 255")
            << QByteArray(good).replace("10.1.2.3", "10.1.2.256") << QByteArray(good).replace("10.1.2.3", "192.168.7.20")
            << false << "10.1.2.4" << "4000";
    }
    // read_Ip_Info reports on the file as written, and init rewrites it where needed. A second
    // NetWork must then accept the rewritten file and leave it unchanged.
    void settingsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, afterInit);
        QFETCH(bool, readBack);
        QFETCH(QString, serverIp);
        QFETCH(QString, port);
        FakeHostNetwork host;
        if (!file.isEmpty())
            write_Settings(file);
        NetWork link;
        QCOMPARE(link.read_Ip_Info(), readBack);
        link.init(nullptr, nullptr);
        QCOMPARE(settings_File(), afterInit);
        QCOMPARE(link.server_IP, serverIp);
        QCOMPARE(link.port, port);

        // The next start reads the written file back as it is.
        NetWork next;
        QVERIFY(next.read_Ip_Info());
        QCOMPARE(next.server_IP, serverIp);
        QCOMPARE(settings_File(), afterInit);
    }

    // Rows give the pnputil -e output, whether drive/RNDIS.inf exists, whether the process is
    // 32-bit on 64-bit Windows, and whether an install is expected.
    void driverIsInstalledOnlyWhenMissing_data()
    {
        QTest::addColumn<QByteArray>("pnputilOutput");
        QTest::addColumn<bool>("driverFile");
        QTest::addColumn<bool>("wow64");
        QTest::addColumn<bool>("installs");
        const QByteArray listed = "Published name : oem7.inf\r\nDriver package provider : Acer Incorporated\r\n";
        const QByteArray other = "Published name : oem7.inf\r\nDriver package provider : Other Corp\r\n";
        QTest::newRow("provider listed") << listed << true << false << false;
        // The provider string counts anywhere in the output, but only with exact letters and only
        // before a zero byte. Without the driver file nothing is installed, even when the provider
        // is missing.
        QTest::newRow("provider in the middle of a line") << QByteArray("xAcer Incorporatedx") << true << false << false;
        QTest::newRow("provider in other letters") << QByteArray("acer incorporated") << true << false << true;
        QTest::newRow("provider after a zero byte") << QByteArray("list\0Acer Incorporated", 22) << true << false << true;
        QTest::newRow("not listed, driver file there") << other << true << false << true;
        QTest::newRow("not listed, 32-bit process on 64-bit Windows") << other << true << true << true;
        QTest::newRow("not listed, no driver file") << other << false << false << false;
        QTest::newRow("no output, no driver file") << QByteArray() << false << false << false;
    }
    void driverIsInstalledOnlyWhenMissing()
    {
        QFETCH(QByteArray, pnputilOutput);
        QFETCH(bool, driverFile);
        QFETCH(bool, wow64);
        QFETCH(bool, installs);
        FakeHostNetwork host;
        host.pnputilOutput = pnputilOutput;
        host.wow64 = wow64;
        // The file is created empty; these rows need only that it exists.
        if (driverFile) {
            QVERIFY(QDir().mkpath(QStringLiteral("drive")));
            QFile inf(QStringLiteral("drive/RNDIS.inf"));
            QVERIFY(inf.open(QIODevice::WriteOnly));
        }
        NetWork link;
        link.init(nullptr, nullptr);

        // System32 is redirected for a 32-bit process on 64-bit Windows, so the 64-bit pnputil is
        // reached through sysnative.
        const QString pnputil = wow64 ? QStringLiteral("C:\\Windows\\sysnative\\pnputil")
                                      : QStringLiteral("C:\\Windows\\System32\\pnputil");
        QList<QStringList> expected{{pnputil, QStringLiteral("-e")}};
        // The install is given the driver's absolute path under the working directory, with native
        // separators.
        if (installs)
            expected.append({pnputil, "-i", "-a", QDir::toNativeSeparators(QDir::currentPath() + "/drive/RNDIS.inf")});
        // runsOf lists every pnputil run, so a list holding only -e proves that no install
        // happened.
        QCOMPARE(host.runsOf(QStringLiteral("pnputil")), expected);
    }

    // Rows without a usable gadget expect adapter_Ip to return "disaffinity" and no netsh run.
    void addressIsSetOnTheAdapterHoldingItsExactAddress_data()
    {
        QTest::addColumn<QList<HostAdapter>>("adapters");
        QTest::addColumn<bool>("queryWorks");
        QTest::addColumn<QString>("adapterIp");
        QTest::addColumn<QString>("interfaceName");   // empty: no netsh run
        const QString gadget = QStringLiteral("USB Ethernet/RNDIS Gadget #2");
        QTest::newRow("no adapters") << QList<HostAdapter>{} << true << "disaffinity" << "";
        QTest::newRow("adapter query fails") << QList<HostAdapter>{{gadget, "192.168.7.2"}} << false << "disaffinity" << "";
        // Adapter names lacking the full gadget description are not taken, even when they hold the
        // controller's address.
        QTest::newRow("other adapters only")
            << QList<HostAdapter>{{"Intel Ethernet", "192.168.7.2"}, {"USB Ethernet", "192.168.7.2"}} << true
            << "disaffinity" << "";
        QTest::newRow("gadget without an address") << QList<HostAdapter>{{gadget, ""}} << true << "disaffinity" << "";
        QTest::newRow("gadget found by its exact address, not a longer one")
            << QList<HostAdapter>{{"Intel Ethernet", "10.0.0.5"}, {gadget, "192.168.7.2"}} << true << "192.168.7.2"
            << "Ethernet 3";
        // An address no interface holds is still returned, but no address is set.
        QTest::newRow("gadget address held by no interface")
            << QList<HostAdapter>{{gadget, "192.168.9.9"}} << true << "192.168.9.9" << "";
        // Only the first gadget in the list is used, even though the second holds the controller's
        // address.
        QTest::newRow("first gadget counts")
            << QList<HostAdapter>{{gadget, "10.0.0.5"}, {gadget, "192.168.7.2"}} << true << "10.0.0.5" << "Ethernet";
    }
    void addressIsSetOnTheAdapterHoldingItsExactAddress()
    {
        QFETCH(QList<HostAdapter>, adapters);
        QFETCH(bool, queryWorks);
        QFETCH(QString, adapterIp);
        QFETCH(QString, interfaceName);
        FakeHostNetwork host;
        host.adapterList = adapters;
        host.adapterQueryWorks = queryWorks;
        // Interface addresses shared by all rows; netsh targets the interface holding the gadget's
        // address.
        host.addressList = {{"Ethernet", "10.0.0.5"}, {"Ethernet 2", "192.168.7.20"}, {"Ethernet 3", "192.168.7.2"}};
        NetWork link;
        QCOMPARE(link.adapter_Ip(), adapterIp);
        link.init(nullptr, nullptr);
        QList<QStringList> expected;
        if (!interfaceName.isEmpty())
            expected.append(netsh_Arguments(interfaceName, "192.168.7.20", "192.168.7.1"));
        QCOMPARE(host.runsOf(QStringLiteral("netsh")), expected);
    }

    void interfaceNameIsOneArgument()
    {
        // The name comes from the system; whatever it holds, netsh gets it as one argument.
        FakeHostNetwork host;
        host.adapterList = {{QStringLiteral("USB Ethernet/RNDIS Gadget"), QStringLiteral("192.168.7.2")}};
        // Quotes and an ampersand must reach netsh unchanged inside a single argument.
        const QString name = QStringLiteral("Ethernet \"3\" & netsh firewall");
        host.addressList = {{name, QStringLiteral("192.168.7.2")}};
        write_Settings("IP_Addr = 10.9.8.7\nport = 9175\nuser = root\npass = vorp\nserver_IP = 192.168.7.2\n");
        NetWork link;
        link.init(nullptr, nullptr);
        QCOMPARE(host.runsOf(QStringLiteral("netsh")),
                 (QList<QStringList>{netsh_Arguments(name, "10.9.8.7", "10.9.8.1")}));
    }

    void controllerOnThisPcNeedsNoAdapter()
    {
        FakeHostNetwork host;
        host.adapterList = {{QStringLiteral("USB Ethernet/RNDIS Gadget"), QStringLiteral("127.0.0.1")}};
        host.addressList = {{QStringLiteral("lo"), QStringLiteral("127.0.0.1")}};
        write_Link_Settings(9175);
        NetWork link;
        link.init(nullptr, nullptr);
        QVERIFY(host.runsOf(QStringLiteral("netsh")).isEmpty());
    }
};

QTEST_MAIN(TestNetworkSetup)
#include "tst_network_setup.moc"
