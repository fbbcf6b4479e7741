// The Windows tools and queries themselves.

#include "hostnetwork.h"

#ifdef Q_OS_WIN

#include <QProcess>

#include <windows.h>
#include <iphlpapi.h>

#include <vector>

namespace {

class WindowsNetwork : public HostNetwork
{
public:
    // True only when the query succeeds and reports a 32-bit process on 64-bit Windows; a failed
    // query reads as false.
    bool is_Wow64() override
    {
        BOOL wow64 = FALSE;
        return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    }

    QByteArray run_Tool(const QString &program, const QStringList &arguments, int timeoutMs) override
    {
        // Made on the heap so that a tool outlasting the wait can outlive this call.
        auto *process = new QProcess;
        process->start(program, arguments);
        // A tool that failed to start or has already ended also fails the wait, but is not
        // running, so its output is read and it is deleted below.
        if (!process->waitForFinished(timeoutMs)) {
            // A tool that outlasts the wait is left to finish on its own.
            if (process->state() != QProcess::NotRunning) {
                QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                                 &QObject::deleteLater);
                // Empty output on a timeout; the process deletes itself once it finishes.
                return {};
            }
        }
        const QByteArray output = process->readAllStandardOutput();
        delete process;
        return output;
    }

    bool adapters(QList<HostAdapter> &list) override
    {
        ULONG size = sizeof(IP_ADAPTER_INFO);
        std::vector<char> buffer(size);
        // The first call has room for one adapter; on ERROR_BUFFER_OVERFLOW it sets size to the
        // bytes needed, and the call is repeated once with that size.
        ULONG result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO *>(buffer.data()), &size);
        if (result == ERROR_BUFFER_OVERFLOW) {
            buffer.resize(size);
            result = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO *>(buffer.data()), &size);
        }
        if (result != NO_ERROR)
            return false;
        // Each adapter gives its description and only the first IPv4 address of its list.
        for (auto *adapter = reinterpret_cast<IP_ADAPTER_INFO *>(buffer.data()); adapter; adapter = adapter->Next)
            list.append({QString::fromLocal8Bit(adapter->Description),
                         QString::fromLatin1(adapter->IpAddressList.IpAddress.String)});
        return true;
    }
};

} // namespace

HostNetwork &platform_Host_Network()
{
    // Built at the first call and shared by every later one.
    static WindowsNetwork network;
    return network;
}

#endif
