<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>korval</source>
        <translation>korval</translation>
    </message>
    <message>
        <source>Super DMX</source>
        <translation>超级DMX</translation>
    </message>
    <message>
        <source>Simple DMX</source>
        <translation>简易DMX</translation>
    </message>
    <message>
        <source>Manual Fire</source>
        <translation>手动点火</translation>
    </message>
    <message>
        <source>Auto Fire</source>
        <translation>自动点火</translation>
    </message>
    <message>
        <source>Check Slave</source>
        <translation>检测从机</translation>
    </message>
    <message>
        <source>Noise Info</source>
        <translation>噪声信息</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Wake-up</source>
        <translation>唤醒</translation>
    </message>
    <message>
        <source>yyyy-MM-dd hh:mm:ss</source>
        <translation>yyyy-MM-dd hh:mm:ss</translation>
    </message>
    <message>
        <source>Welcome
information</source>
        <translation>欢迎
信息</translation>
    </message>
    <message>
        <source>PYRO
ARMED</source>
        <translation>烟火
已解锁</translation>
    </message>
    <message>
        <source>DMX
ARMED</source>
        <translation>DMX
已解锁</translation>
    </message>
    <message>
        <source>WAV</source>
        <translation>WAV</translation>
    </message>
    <message>
        <source>Wireless
DMX</source>
        <translation>无线
DMX</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>排队</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Please Disarm : DMX!</source>
        <translation>请关闭 : DMX!</translation>
    </message>
    <message>
        <source>Please Disarm : PYRO!</source>
        <translation>请关闭 : 烟火!</translation>
    </message>
    <message>
        <source>Changed something,but not saved!
If you don&apos;t want to save, press back again.</source>
        <translation>已修改但未保存!
如不保存,请再按返回.</translation>
    </message>
    <message>
        <source>Stop first!</source>
        <translation>请先停止!</translation>
    </message>
    <message>
        <source>Please Disarm : DMX and PYRO!</source>
        <translation>请关闭 : DMX和烟火!</translation>
    </message>
    <message>
        <source>Please Disarm : Pyro and DMX!</source>
        <translation>请关闭 : 烟火和DMX!</translation>
    </message>
    <message>
        <source>Please Disarm : Pyro!</source>
        <translation>请关闭 : 烟火!</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Radio send timed out</source>
        <translation>无线发送超时</translation>
    </message>
    <message>
        <source>ERR</source>
        <translation>ERR</translation>
    </message>
    <message>
        <source>Bat:</source>
        <translation>电量:</translation>
    </message>
</context>
<context>
    <name>screensaver</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
</TS>
