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
    <message>
        <source>Autofire_proj   LOCK</source>
        <translation>自动点火工程   锁定</translation>
    </message>
    <message>
        <source>Autofire_proj</source>
        <translation>自动点火工程</translation>
    </message>
    <message>
        <source>Can't find 'data'</source>
        <translation>找不到 'data'</translation>
    </message>
    <message>
        <source>Dot file header error!</source>
        <translation>Dot文件头错误!</translation>
    </message>
    <message>
        <source>Dot file start error!</source>
        <translation>Dot文件起始错误!</translation>
    </message>
    <message>
        <source>File Ver : </source>
        <translation>文件版本 : </translation>
    </message>
    <message>
        <source>MIDI and LTC mode not need pressed!</source>
        <translation>MIDI和LTC模式无需按键!</translation>
    </message>
    <message>
        <source>No autofire project!</source>
        <translation>没有自动点火工程!</translation>
    </message>
    <message>
        <source>No wav file</source>
        <translation>没有wav文件</translation>
    </message>
    <message>
        <source>Only for manual mode</source>
        <translation>仅用于手动模式</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Reset first!</source>
        <translation>请先复位!</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>停止扫描</translation>
    </message>
    <message>
        <source>Wait %1 sec</source>
        <translation>请等待 %1 秒</translation>
    </message>
    <message>
        <source>Wav delay time automatic change to %1ms</source>
        <translation>音乐延时自动改为 %1ms</translation>
    </message>
    <message>
        <source>wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>无工程</translation>
    </message>
    <message>
        <source>Delete </source>
        <translation>删除 </translation>
    </message>
    <message>
        <source>Clean all autofire projects?</source>
        <translation>清除所有自动点火工程？</translation>
    </message>
    <message>
        <source>Clean all autofire projects success</source>
        <translation>清除所有自动点火工程成功</translation>
    </message>
    <message>
        <source>/LEN</source>
        <translation>/长度</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>LTC</source>
        <translation>LTC</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>00:00:00:000</source>
        <translation>00:00:00:000</translation>
    </message>
    <message>
        <source>00:00:00:00</source>
        <translation>00:00:00:00</translation>
    </message>
    <message>
        <source>MIDI:</source>
        <translation>MIDI:</translation>
    </message>
    <message>
        <source>LTC:</source>
        <translation>LTC:</translation>
    </message>
    <message>
        <source>DOT:CUR</source>
        <translation>DOT:当前</translation>
    </message>
    <message>
        <source>/LEN:</source>
        <translation>/长度:</translation>
    </message>
    <message>
        <source>Rewind
-40ms</source>
        <translation>后退
-40ms</translation>
    </message>
    <message>
        <source>Forward
+40ms</source>
        <translation>前进
+40ms</translation>
    </message>
    <message>
        <source>25</source>
        <translation>25</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Offset:</source>
        <translation>偏移:</translation>
    </message>
    <message>
        <source>WAVE:CUR</source>
        <translation>音乐:当前</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Timecode</source>
        <translation>时间码</translation>
    </message>
    <message>
        <source>Addr</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续</translation>
    </message>
    <message>
        <source>Prefire</source>
        <translation>预点火</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Device
Lib</source>
        <translation>设备
库</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Scene
file</source>
        <translation>场景
文件</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation>&gt;&gt;</translation>
    </message>
    <message>
        <source>AutoFire
file</source>
        <translation>自动点火
文件</translation>
    </message>
    <message>
        <source>ManualFire
file</source>
        <translation>手动点火
文件</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>USB Disk</source>
        <translation>U盘</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Usb_out</source>
        <translation>弹出U盘</translation>
    </message>
    <message>
        <source>Usb disk</source>
        <translation>U盘</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Pyro Manual Fire</source>
        <translation>烟花手动点火</translation>
    </message>
    <message>
        <source>Automatic add one</source>
        <translation>自动加一</translation>
    </message>
    <message>
        <source>Describe</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Key Time</source>
        <translation>按键时间</translation>
    </message>
    <message>
        <source>Address Start</source>
        <translation>起始地址</translation>
    </message>
    <message>
        <source>Address End</source>
        <translation>结束地址</translation>
    </message>
    <message>
        <source>Point Start</source>
        <translation>起始点</translation>
    </message>
    <message>
        <source>Point End</source>
        <translation>结束点</translation>
    </message>
    <message>
        <source>Interval time(ms)</source>
        <translation>间隔时间(ms)</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>SCENE0</source>
        <translation>场景0</translation>
    </message>
    <message>
        <source>SCENE1</source>
        <translation>场景1</translation>
    </message>
    <message>
        <source>SCENE2</source>
        <translation>场景2</translation>
    </message>
    <message>
        <source>SCENE3</source>
        <translation>场景3</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <source>To DMX</source>
        <translation>转DMX</translation>
    </message>
</context>
<context>
    <name>screensaver</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>emergency_stop2</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>PANIC !</source>
        <translation>紧急停止 !</translation>
    </message>
</context>
<context>
    <name>SoftKeyBoard</name>
    <message>
        <source>Input Panel</source>
        <translation>输入面板</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>退格</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>上档</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>CapLock</source>
        <translation>大写</translation>
    </message>
    <message>
        <source>En/Ch</source>
        <translation>英/中</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm</name>
    <message>
        <source>Input Panel</source>
        <translation>输入面板</translation>
    </message>
    <message>
        <source>back</source>
        <translation>退格</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm_hex</name>
    <message>
        <source>Input Panel</source>
        <translation>输入面板</translation>
    </message>
    <message>
        <source>back</source>
        <translation>退格</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm_dir</name>
    <message>
        <source>Input Panel</source>
        <translation>输入面板</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
