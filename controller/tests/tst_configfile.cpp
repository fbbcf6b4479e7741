// "/korval/config": the 26 keys with their range rules, the pairing of pieces, and writing back.

#include "app/configfile.h"
#include "hw/netconfig.h"
#include "app/globals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text that config_text() produces after init() reads it: all 26 keys in writing order, one
// per line, ending with a newline.
const QByteArray startFile =
    "machine_number=\nserver_ip=\nserver_port=9175\nlocal_ip=\nlocal_netmask=\nlocal_gateway=\n"
    "dns_first=\nrndis_ip=\nrndis_netmask=\nbackligth_time=3600\ndel_confirm=false\n"
    "global_safe_channel=0\nglobal_safe_channel_value=0\nwireless_dmx_enable=false\n"
    "wireless_dmx_id=0\nbacklight_pwm=100\ncustom_id=0000\nrf22_channel=1\n"
    "page_super_dmx_full_screen_time=20\ntcp_mode=server\nvolume=50\nhave_ex_ready_key=false\n"
    "manualfire_must_pyroarmed=true\ntimecode_stop_firing_stop=false\nwireless_pyro_sleep=true\n"
    "disable_deadman_buttom=false\n";

// The value line of key in the text the globals write now.
QByteArray writtenLine(const QString &key)
{
    // The match includes the '=', so one key cannot match another key that merely starts with its
    // name. A key that is not found gives an empty array.
    for (const QByteArray &line : config_text().split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return line;
    }
    return {};
}

} // namespace

// init() rereads startFile before every test, including startValues, so globals changed by one
// test do not carry over to the next.
class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void init();
    void readsEachKey_data();
    void readsEachKey();
    void pairsPieces_data();
    void pairsPieces();
    void writeThenRead();
    void failedWriteIsReported();
    void ipv4Check_data();
    void ipv4Check();
};

void TestConfigFile::startValues()
{
    QCOMPARE(config_text(), startFile);
    QCOMPARE(config_keys().size(), 26);
}

void TestConfigFile::init()
{
    read_config_text(startFile);
}

void TestConfigFile::readsEachKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");

    // Each row gives a file, the key read last, and the value then written back. A malformed or
    // out-of-range value shows the fallback for that key, for example backligth_time=90000 gives
    // 60 and custom_id=zz gives 0102. Boolean keys do not share one rule: del_confirm=yes reads
    // false, while timecode_stop_firing_stop=1 and disable_deadman_buttom=x read true. Keys are
    // case-sensitive, blanks around key and value are trimmed, and a repeated key keeps its last
    // value.
    struct Row { const char *name, *file, *key, *written; };
    const Row rows[] = {
        {"machine_number", "machine_number=K-17\n", "machine_number", "K-17"},
        {"server_ip", "server_ip=127.0.0.1\n", "server_ip", "127.0.0.1"},
        {"server_port", "server_port=9200\n", "server_port", "9200"},
        {"server_port not a number", "server_port=ninety\n", "server_port", "0"},
        {"local_ip", "local_ip=10.1.2.3\n", "local_ip", "10.1.2.3"},
        {"local_netmask", "local_netmask=255.255.255.0\n", "local_netmask", "255.255.255.0"},
        {"local_gateway", "local_gateway=10.1.2.1\n", "local_gateway", "10.1.2.1"},
        {"dns_first", "dns_first=10.1.2.53\n", "dns_first", "10.1.2.53"},
        {"rndis_ip", "rndis_ip=10.9.9.1\n", "rndis_ip", "10.9.9.1"},
        {"rndis_netmask", "rndis_netmask=255.255.0.0\n", "rndis_netmask", "255.255.0.0"},
        {"backligth_time", "backligth_time=600\n", "backligth_time", "600"},
        {"backligth_time too long", "backligth_time=90000\n", "backligth_time", "60"},
        {"del_confirm true", "del_confirm=true\n", "del_confirm", "true"},
        {"del_confirm yes", "del_confirm=yes\n", "del_confirm", "false"},
        {"global_safe_channel", "global_safe_channel=512\n", "global_safe_channel", "512"},
        {"global_safe_channel 513", "global_safe_channel=513\n", "global_safe_channel", "0"},
        {"global_safe_channel_value", "global_safe_channel_value=255\n", "global_safe_channel_value", "255"},
        {"global_safe_channel_value 256", "global_safe_channel_value=256\n", "global_safe_channel_value", "0"},
        {"wireless_dmx_enable", "wireless_dmx_enable=true\n", "wireless_dmx_enable", "true"},
        {"wireless_dmx_id", "wireless_dmx_id=6\n", "wireless_dmx_id", "6"},
        {"wireless_dmx_id 7", "wireless_dmx_id=7\n", "wireless_dmx_id", "0"},
        {"backlight_pwm", "backlight_pwm=10\n", "backlight_pwm", "10"},
        {"backlight_pwm 5", "backlight_pwm=5\n", "backlight_pwm", "100"},
        {"custom_id", "custom_id=a1f\n", "custom_id", "0A1F"},
        {"custom_id not hex", "custom_id=zz\n", "custom_id", "0102"},
        {"custom_id over 16 bits", "custom_id=10000\n", "custom_id", "0102"},
        {"rf22_channel 4", "rf22_channel=4\n", "rf22_channel", "4"},
        {"rf22_channel 0", "rf22_channel=0\n", "rf22_channel", "1"},
        {"page_super_dmx_full_screen_time", "page_super_dmx_full_screen_time=60\n",
         "page_super_dmx_full_screen_time", "60"},
        {"page_super_dmx_full_screen_time 4", "page_super_dmx_full_screen_time=4\n",
         "page_super_dmx_full_screen_time", "20"},
        {"tcp_mode client", "tcp_mode=client\n", "tcp_mode", "client"},
        {"tcp_mode Client", "tcp_mode=Client\n", "tcp_mode", "server"},
        {"volume", "volume=0\n", "volume", "0"},
        {"volume 150", "volume=150\n", "volume", "50"},
        {"volume with blanks", " volume = 70 \n", "volume", "70"},
        {"have_ex_ready_key", "have_ex_ready_key=true\n", "have_ex_ready_key", "true"},
        {"manualfire_must_pyroarmed no", "manualfire_must_pyroarmed=no\n", "manualfire_must_pyroarmed", "true"},
        {"manualfire_must_pyroarmed false", "manualfire_must_pyroarmed=false\n", "manualfire_must_pyroarmed", "false"},
        {"timecode_stop_firing_stop", "timecode_stop_firing_stop=1\n", "timecode_stop_firing_stop", "true"},
        {"wireless_pyro_sleep", "wireless_pyro_sleep=false\n", "wireless_pyro_sleep", "false"},
        {"disable_deadman_buttom", "disable_deadman_buttom=x\n", "disable_deadman_buttom", "true"},
        {"key given twice", "volume=10\nvolume=20\n", "volume", "20"},
        {"unknown key skipped", "Volume=10\nvolume=30\n", "volume", "30"},
        {"CR LF file", "volume=70\r\ndel_confirm=true\r\n", "del_confirm", "true"},
    };
    // Both lists are built from the same Row array, so a new case needs only one line there.
    for (const Row &row : rows)
        QTest::newRow(row.name) << QByteArray(row.file) << QString(row.key) << QString(row.written);
}

void TestConfigFile::readsEachKey()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, written);

    // entries.last() is the last pair that was read. In "key given twice" that is the second
    // volume, 20; in "CR LF file" it is del_confirm.
    const QList<ConfigEntry> entries = read_config_text(file);
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().key, key);
    QCOMPARE(entries.last().value, written);
    // The written line proves the value reached the globals, not just the returned entry.
    // custom_id=a1f, for example, is written back as 0A1F.
    QCOMPARE(writtenLine(key), (key + "=" + written).toUtf8());
}

void TestConfigFile::pairsPieces_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("volumeRead");
    QTest::addColumn<bool>("delConfirmRead");
    QTest::addColumn<int>("backlightTimeRead");

    // The blank line makes "" a key, "del_confirm" its value, "true" the next key...
    QTest::newRow("blank line shifts the pairs") << QByteArray("volume=70\n\ndel_confirm=true\nbackligth_time=100\n")
                                               << 70 << false << 3600;
    // The pieces pair as volume/del_confirm and true/volume, leaving 20 without a partner. volume
    // gets a non-number and ends at 50, and nothing else applies.
    QTest::newRow("line without = shifts the pairs") << QByteArray("volume\ndel_confirm=true\nvolume=20\n")
                                                   << 50 << false << 3600;
    // The final "volume" has no value, so it is dropped. del_confirm before it still reads true,
    // and volume keeps init's 50.
    QTest::newRow("key without value at the end") << QByteArray("del_confirm=true\nvolume") << 50 << true << 3600;
    // The \r is dropped before values are parsed, so all three keys apply, unlike in the
    // blank-line row.
    QTest::newRow("CR LF pairs like LF") << QByteArray("volume=70\r\ndel_confirm=true\r\nbackligth_time=100\r\n")
                                         << 70 << true << 100;
}

void TestConfigFile::pairsPieces()
{
    QFETCH(QByteArray, file);
    QFETCH(int, volumeRead);
    QFETCH(bool, delConfirmRead);
    QFETCH(int, backlightTimeRead);

    // Values not set by a row stay at init's startFile values: 50, false and 3600.
    read_config_text(file);
    QCOMPARE(volume, volumeRead);
    QCOMPARE(del_confirm, delConfirmRead);
    QCOMPARE(backligth_time, backlightTimeRead);
}

void TestConfigFile::writeThenRead()
{
    // Every key differs from its startFile value, and the keys are in writing order, so the
    // written bytes can be compared with this text exactly.
    const QByteArray changed =
        "machine_number=K-17\nserver_ip=127.0.0.1\nserver_port=9200\nlocal_ip=10.1.2.3\n"
        "local_netmask=255.255.255.0\nlocal_gateway=10.1.2.1\ndns_first=10.1.2.53\nrndis_ip=10.9.9.1\n"
        "rndis_netmask=255.255.0.0\nbackligth_time=600\ndel_confirm=true\nglobal_safe_channel=12\n"
        "global_safe_channel_value=200\nwireless_dmx_enable=true\nwireless_dmx_id=3\nbacklight_pwm=40\n"
        "custom_id=BEEF\nrf22_channel=3\npage_super_dmx_full_screen_time=30\ntcp_mode=client\nvolume=70\n"
        "have_ex_ready_key=true\nmanualfire_must_pyroarmed=false\ntimecode_stop_firing_stop=true\n"
        "wireless_pyro_sleep=false\ndisable_deadman_buttom=true\n";
    QCOMPARE(read_config_text(changed).size(), 26);
    QCOMPARE(custom_id, u16(0xBEEF));
    // rf22_channel=3 in the file is held as 2 in the variable, yet it is written back as 3.
    QCOMPARE(rf22_channel, u8(2));

    QTemporaryDir dir;
    const QString path = dir.filePath("config");
    QVERIFY(write_config_bytes(path, config_text()));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes, changed);
    // There is one newline per key, including one after the last.
    QCOMPARE(bytes.count('\n'), 26);

    // Resetting to the start values first shows that reading the written file restores every value
    // by itself.
    read_config_text(startFile);
    read_config_text(bytes);
    QCOMPARE(config_text(), changed);
}

void TestConfigFile::failedWriteIsReported()
{
    QTemporaryDir dir;
    // A directory where the file should go makes the write fail.
    QVERIFY(QDir(dir.path()).mkdir("config"));
    QVERIFY(!write_config_bytes(dir.filePath("config"), config_text()));
    // The write also fails when the parent folder is missing, and that folder is not created.
    QVERIFY(!write_config_bytes(dir.filePath("missing/config"), config_text()));
    QVERIFY(!QFile::exists(dir.filePath("missing")));
}

// Only four dot-separated parts, each from 0 to 255, with nothing before or after, count as valid.
// Three parts, shell text, a trailing \r, an IPv6 form and an option-like "-a" are all rejected.
void TestConfigFile::ipv4Check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("address") << "192.168.1.20" << true;
    QTest::newRow("netmask") << "255.255.255.0" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("octet over 255") << "192.168.1.256" << false;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("shell") << "1.2.3.4;reboot" << false;
    QTest::newRow("carriage return") << "1.2.3.4\r" << false;
    QTest::newRow("IPv6") << "::1" << false;
    QTest::newRow("option") << "-a" << false;
}

void TestConfigFile::ipv4Check()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(is_ipv4_address(text), valid);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
