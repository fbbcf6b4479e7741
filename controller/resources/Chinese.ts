<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>Tessaron2</source>
        <translation>Tessaron2</translation>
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
        <source>Device No. </source>
        <translation>设备数量：</translation>
    </message>
    <message>
        <source>Address range : </source>
        <translation>地址范围：</translation>
    </message>
    <message>
        <source> FULL</source>
        <translation> 连续</translation>
    </message>
    <message>
        <source>CUE Setting disappear in 3 seconds</source>
        <translation>CUE设置将在3秒后隐藏</translation>
    </message>
    <message>
        <source>Current page is </source>
        <translation>当前页：</translation>
    </message>
    <message>
        <source>Which cue you want change?</source>
        <translation>请选择要修改的CUE?</translation>
    </message>
    <message>
        <source>which cue you want change?</source>
        <translation>请选择要修改的CUE?</translation>
    </message>
    <message>
        <source>Something wrong!</source>
        <translation>出错了!</translation>
    </message>
    <message>
        <source>File corruption,recovery and reboot?</source>
        <translation>文件损坏,是否恢复并重启?</translation>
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
        <source>Music file cut short:
%1 of %2</source>
        <translation>音乐文件被截断：
%1 / %2</translation>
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
        <source>Dot file not complete</source>
        <translation>Dot文件不完整</translation>
    </message>
    <message>
        <source>Cue list does not match the dot file</source>
        <translation>CUE列表与Dot文件不符</translation>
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
        <source>Missed: cue %1, module %2, channel %3, %4 ms late</source>
        <translation>错过: 第%1条, 模块%2, 通道%3, 晚了%4毫秒</translation>
    </message>
    <message>
        <source>Missed %1 fires: cue %2, module %3, channel %4, %5 ms late, ...</source>
        <translation>错过%1发: 第%2条, 模块%3, 通道%4, 晚了%5毫秒, ...</translation>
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
        <source>Show list reloading, wait</source>
        <translation>演出列表正在重新加载,请稍候</translation>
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
    <message>
        <source>View</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>字符</translation>
    </message>
    <message>
        <source>Background1</source>
        <translation>背景1</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Background2</source>
        <translation>背景2</translation>
    </message>
    <message>
        <source>Language/语言</source>
        <translation>Language/语言</translation>
    </message>
    <message>
        <source>Touch panel calibrate</source>
        <translation>触摸屏校准</translation>
    </message>
    <message>
        <source>Version_Boot</source>
        <translation>引导版本</translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation>背光</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Global safe channel</source>
        <translation>全局安全通道</translation>
    </message>
    <message>
        <source>SAFETY</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>Current page is </source>
        <translation>当前页为 </translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>已全部清除</translation>
    </message>
    <message>
        <source>Please enable ARM : DMX</source>
        <translation>请打开 : DMX</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Clean scene</source>
        <translation>清除场景</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂设置</translation>
    </message>
    <message>
        <source>Clean all autofire projects</source>
        <translation>清除所有自动点火工程</translation>
    </message>
    <message>
        <source>Delete DEV and CUE need confirm</source>
        <translation>删除设备和CUE需要确认</translation>
    </message>
    <message>
        <source>Wireless DMX enable</source>
        <translation>无线DMX使能</translation>
    </message>
    <message>
        <source>Wireless DMX id</source>
        <translation>无线DMX编号</translation>
    </message>
    <message>
        <source>1. red</source>
        <translation>1. 红</translation>
    </message>
    <message>
        <source>2. green</source>
        <translation>2. 绿</translation>
    </message>
    <message>
        <source>3. yellow</source>
        <translation>3. 黄</translation>
    </message>
    <message>
        <source>4. blue</source>
        <translation>4. 蓝</translation>
    </message>
    <message>
        <source>5. purple</source>
        <translation>5. 紫</translation>
    </message>
    <message>
        <source>6. cyan</source>
        <translation>6. 青</translation>
    </message>
    <message>
        <source>7. white</source>
        <translation>7. 白</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>Pyro armed is required for manual fire</source>
        <translation>手动点火需要烟火解锁</translation>
    </message>
    <message>
        <source>TimeCode stop firing stop</source>
        <translation>时间码停止则点火停止</translation>
    </message>
    <message>
        <source>Disable Deadman button</source>
        <translation>禁用安全按键</translation>
    </message>
    <message>
        <source>Wireless Settings</source>
        <translation>无线设置</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>频道:</translation>
    </message>
    <message>
        <source>Ch 1</source>
        <translation>频道 1</translation>
    </message>
    <message>
        <source>Ch 2</source>
        <translation>频道 2</translation>
    </message>
    <message>
        <source>Ch 3</source>
        <translation>频道 3</translation>
    </message>
    <message>
        <source>Ch 4</source>
        <translation>频道 4</translation>
    </message>
    <message>
        <source>Customer ID:</source>
        <translation>客户ID:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>命令:</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>休眠</translation>
    </message>
    <message>
        <source>Time setup</source>
        <translation>时间设置</translation>
    </message>
    <message>
        <source> Pyro Slave</source>
        <translation> 点火从机</translation>
    </message>
    <message>
        <source>Bat:ERR</source>
        <translation>电量:错误</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>无响应</translation>
    </message>
    <message>
        <source>Rescan Universe</source>
        <translation>扫描全部</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>Noise Info  ( Ch  4 )</source>
        <translation>噪声信息  ( 频道  4 )</translation>
    </message>
    <message>
        <source>H band:</source>
        <translation>高频段:</translation>
    </message>
    <message>
        <source>L band:</source>
        <translation>低频段:</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>网络设置</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>RNDIS</source>
        <translation>RNDIS</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Netmask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>Tcp Port</source>
        <translation>TCP端口</translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>服务器IP</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Wireless Analyzer</source>
        <translation>无线分析仪</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Rx Data Low</source>
        <translation>低频段接收数据</translation>
    </message>
    <message>
        <source>Rx Data High</source>
        <translation>高频段接收数据</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>含义</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低频</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高频</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Enable Pyro Arm first!</source>
        <translation>请先打开烟火解锁!</translation>
    </message>
    <message>
        <source>Error,slave addr range:[0x00,0x</source>
        <translation>错误,从机地址范围:[0x00,0x</translation>
    </message>
    <message>
        <source>No fire data</source>
        <translation>没有点火数据</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>扫描中...</translation>
    </message>
    <message>
        <source>All point ready</source>
        <translation>所有点就绪</translation>
    </message>
    <message>
        <source>No response!</source>
        <translation>无响应!</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>电量低</translation>
    </message>
    <message>
        <source>Scan finished</source>
        <translation>扫描完成</translation>
    </message>
    <message>
        <source>Noise Info  ( Ch  </source>
        <translation>噪声信息  ( 频道  </translation>
    </message>
    <message>
        <source>sleep,wait...</source>
        <translation>休眠,请稍候...</translation>
    </message>
    <message>
        <source>Wake_up,wait...</source>
        <translation>唤醒,请稍候...</translation>
    </message>
    <message>
        <source>Wake_up,stop!</source>
        <translation>唤醒,已停止!</translation>
    </message>
    <message>
        <source>Can't find .dot2</source>
        <translation>找不到 .dot2</translation>
    </message>
    <message>
        <source>Can't find manufactor file,failed!</source>
        <translation>找不到出厂文件，失败！</translation>
    </message>
    <message>
        <source>Change to %1?</source>
        <translation>切换到%1？</translation>
    </message>
    <message>
        <source>Choose a folder of the USB disk!</source>
        <translation>请选择U盘上的文件夹！</translation>
    </message>
    <message>
        <source>Clean scene success</source>
        <translation>清除场景成功</translation>
    </message>
    <message>
        <source>Clean scene?</source>
        <translation>清除场景？</translation>
    </message>
    <message>
        <source>Copy %1 complete</source>
        <translation>复制 %1 完成</translation>
    </message>
    <message>
        <source>Copy %1 fail</source>
        <translation>复制 %1 失败</translation>
    </message>
    <message>
        <source>Copy %1 failed</source>
        <translation>复制 %1 失败</translation>
    </message>
    <message>
        <source>Copy all complete!</source>
        <translation>全部复制完成！</translation>
    </message>
    <message>
        <source>Copy failed,try again</source>
        <translation>复制失败，请重试</translation>
    </message>
    <message>
        <source>Copy updata file fail</source>
        <translation>复制升级文件失败</translation>
    </message>
    <message>
        <source>Dns first error!</source>
        <translation>首选DNS错误！</translation>
    </message>
    <message>
        <source>Dot file not support!</source>
        <translation>不支持的Dot文件！</translation>
    </message>
    <message>
        <source>Factory reset?</source>
        <translation>恢复出厂设置？</translation>
    </message>
    <message>
        <source>File name wrong.</source>
        <translation>文件名错误。</translation>
    </message>
    <message>
        <source>Local IP error!</source>
        <translation>本机IP错误！</translation>
    </message>
    <message>
        <source>Local gateway error!</source>
        <translation>本机网关错误！</translation>
    </message>
    <message>
        <source>Local netmask error!</source>
        <translation>本机子网掩码错误！</translation>
    </message>
    <message>
        <source>Missing file!</source>
        <translation>缺少文件！</translation>
    </message>
    <message>
        <source>Network modified successfully</source>
        <translation>网络修改成功</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>未选择文件！</translation>
    </message>
    <message>
        <source>No update file</source>
        <translation>没有升级文件</translation>
    </message>
    <message>
        <source>No usb disk!</source>
        <translation>没有U盘！</translation>
    </message>
    <message>
        <source>Recovery failed!</source>
        <translation>恢复失败！</translation>
    </message>
    <message>
        <source>Recovery success</source>
        <translation>恢复成功</translation>
    </message>
    <message>
        <source>Rndis ip error!</source>
        <translation>Rndis IP错误！</translation>
    </message>
    <message>
        <source>Rndis netmask error!</source>
        <translation>Rndis子网掩码错误！</translation>
    </message>
    <message>
        <source>Scene file not support!</source>
        <translation>不支持的场景文件！</translation>
    </message>
    <message>
        <source>Server ip error!</source>
        <translation>服务器IP错误！</translation>
    </message>
    <message>
        <source>Server port error![5000~65535]</source>
        <translation>服务器端口错误！[5000~65535]</translation>
    </message>
    <message>
        <source>No such date and time: %1</source>
        <translation>没有这个日期和时间：%1</translation>
    </message>
    <message>
        <source>The clock takes the years %1 to %2</source>
        <translation>时钟只能设置 %1 至 %2 年</translation>
    </message>
    <message>
        <source>Something wrong in updata file</source>
        <translation>升级文件有错误</translation>
    </message>
    <message>
        <source>Starting copy,please wait.</source>
        <translation>开始复制，请稍候。</translation>
    </message>
    <message>
        <source>Starting update,please wait.</source>
        <translation>开始升级，请稍候。</translation>
    </message>
    <message>
        <source>USB disk is busy! Try again later.</source>
        <translation>U盘忙！请稍后再试。</translation>
    </message>
    <message>
        <source>USB in</source>
        <translation>U盘已插入</translation>
    </message>
    <message>
        <source>USB out</source>
        <translation>U盘已拔出</translation>
    </message>
    <message>
        <source>USB save pull out</source>
        <translation>U盘可以安全拔出</translation>
    </message>
    <message>
        <source>Update complete, reboot?</source>
        <translation>升级完成，重启？</translation>
    </message>
    <message>
        <source>Update file not signed</source>
        <translation>升级文件未签名</translation>
    </message>
    <message>
        <source>calibrate and reboot?</source>
        <translation>校准并重启？</translation>
    </message>
    <message>
        <source>open path</source>
        <translation>打开路径</translation>
    </message>
    <message>
        <source>reboot?</source>
        <translation>重启？</translation>
    </message>
    <message>
        <source>Fire not completed!</source>
        <translation>点火未完成!</translation>
    </message>
    <message>
        <source>Manual fire scene file error!</source>
        <translation>手动点火场景文件错误!</translation>
    </message>
    <message>
        <source>Write manual fire scene file success.</source>
        <translation>写入手动点火场景文件成功.</translation>
    </message>
    <message>
        <source>Write manual fire scene file error!</source>
        <translation>写入手动点火场景文件错误!</translation>
    </message>
    <message>
        <source>Queue_Done</source>
        <translation>队列完成</translation>
    </message>
    <message>
        <source>Interval time must be a multiple of 10 </source>
        <translation>间隔时间必须是10的倍数 </translation>
    </message>
    <message>
        <source>Addr range:[00,FF]</source>
        <translation>地址范围:[00,FF]</translation>
    </message>
    <message>
        <source>Point range:[0,%1]</source>
        <translation>点范围:[0,%1]</translation>
    </message>
    <message>
        <source>Effect must be %1</source>
        <translation>效果必须是 %1</translation>
    </message>
    <message>
        <source>Interval time range:[10,10000]ms</source>
        <translation>间隔时间范围:[10,10000]ms</translation>
    </message>
    <message>
        <source>Rows left out: %1</source>
        <translation>未载入的行: %1</translation>
    </message>
    <message>
        <source>Failed,Max row is %1</source>
        <translation>失败,最大行数为 %1</translation>
    </message>
    <message>
        <source>No scene selected</source>
        <translation>未选择场景</translation>
    </message>
    <message>
        <source>Which row you want insert?</source>
        <translation>要在哪一行插入?</translation>
    </message>
    <message>
        <source>Insert into group?</source>
        <translation>插入到组中?</translation>
    </message>
    <message>
        <source>Which row you want delete?</source>
        <translation>要删除哪一行?</translation>
    </message>
    <message>
        <source>Delete row %1?</source>
        <translation>删除第 %1 行?</translation>
    </message>
    <message>
        <source>Delete all?</source>
        <translation>全部删除?</translation>
    </message>
    <message>
        <source>Nothing to do</source>
        <translation>无操作</translation>
    </message>
    <message>
        <source>Press Ready and Fire together to fire test</source>
        <translation>同时按下准备和点火键进行点火测试</translation>
    </message>
    <message>
        <source>Release key,Press again</source>
        <translation>请松开按键,再按一次</translation>
    </message>
    <message>
        <source>Select Even</source>
        <translation>选择偶数</translation>
    </message>
    <message>
        <source>Select Odd</source>
        <translation>选择奇数</translation>
    </message>
    <message>
        <source>Select Same</source>
        <translation>选择相同</translation>
    </message>
    <message>
        <source>Clear Select</source>
        <translation>清除选择</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>添加设备</translation>
    </message>
    <message>
        <source>Delete Device</source>
        <translation>删除设备</translation>
    </message>
    <message>
        <source>新建行</source>
        <translation>新建行</translation>
    </message>
    <message>
        <source>新建列</source>
        <translation>新建列</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>→ ←</source>
        <translation>→ ←</translation>
    </message>
    <message>
        <source>← →</source>
        <translation>← →</translation>
    </message>
    <message>
        <source>→</source>
        <translation>→</translation>
    </message>
    <message>
        <source>Page+</source>
        <translation>下页</translation>
    </message>
    <message>
        <source>Delete Cue</source>
        <translation>删除CUE</translation>
    </message>
    <message>
        <source>↑↑↑</source>
        <translation>↑↑↑</translation>
    </message>
    <message>
        <source>←</source>
        <translation>←</translation>
    </message>
    <message>
        <source>Page-</source>
        <translation>上页</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Cue List</source>
        <translation>CUE列表</translation>
    </message>
    <message>
        <source>Key1</source>
        <translation>键1</translation>
    </message>
    <message>
        <source>Key2</source>
        <translation>键2</translation>
    </message>
    <message>
        <source>Key3</source>
        <translation>键3</translation>
    </message>
    <message>
        <source>Key4</source>
        <translation>键4</translation>
    </message>
    <message>
        <source>Key5</source>
        <translation>键5</translation>
    </message>
    <message>
        <source>Key6</source>
        <translation>键6</translation>
    </message>
    <message>
        <source>Key7</source>
        <translation>键7</translation>
    </message>
    <message>
        <source>Key8</source>
        <translation>键8</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Device No. 0</source>
        <translation>设备号 0</translation>
    </message>
    <message>
        <source>1~8</source>
        <translation>1~8</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source> CUE setting</source>
        <translation> CUE设置</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Duration(s)</source>
        <translation>持续时间(秒)</translation>
    </message>
    <message>
        <source>1.0</source>
        <translation>1.0</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Trigger Delay(s)</source>
        <translation>触发延时(秒)</translation>
    </message>
    <message>
        <source>0.10</source>
        <translation>0.10</translation>
    </message>
    <message>
        <source>Repeat Period(s)</source>
        <translation>重复周期(秒)</translation>
    </message>
    <message>
        <source>Repeat Counts</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>CUE Group
Repeat Counts</source>
        <translation>CUE组
重复次数</translation>
    </message>
    <message>
        <source> Value</source>
        <translation> 数值</translation>
    </message>
    <message>
        <source>P-</source>
        <translation>P-</translation>
    </message>
    <message>
        <source>P+</source>
        <translation>P+</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>To Pyro</source>
        <translation>转烟花</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>SafeChannel</source>
        <translation>安全通道</translation>
    </message>
    <message>
        <source>LIB_KORVAL</source>
        <translation>LIB_KORVAL</translation>
    </message>
    <message>
        <source>LIB_USER</source>
        <translation>LIB_USER</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Device option</source>
        <translation>设备选项</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Edit device</source>
        <translation>编辑设备</translation>
    </message>
    <message>
        <source>ProductName *</source>
        <translation>产品名称 *</translation>
    </message>
    <message>
        <source>manufacturer</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>Number of DMX channels *</source>
        <translation>DMX通道数 *</translation>
    </message>
    <message>
        <source>Effect Option</source>
        <translation>效果选项</translation>
    </message>
    <message>
        <source>Edit Effect</source>
        <translation>编辑效果</translation>
    </message>
    <message>
        <source>Effect Name *</source>
        <translation>效果名称 *</translation>
    </message>
    <message>
        <source>Start dmx address</source>
        <translation>起始DMX地址</translation>
    </message>
    <message>
        <source>Device count</source>
        <translation>设备数量</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>SafeChannel setting</source>
        <translation>安全通道设置</translation>
    </message>
    <message>
        <source>Effect description</source>
        <translation>效果描述</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>TCP reboot system.</source>
        <translation>TCP 重启系统。</translation>
    </message>
    <message>
        <source>TCP updata file.</source>
        <translation>TCP 更新文件。</translation>
    </message>
    <message>
        <source>TCP updata program,restart later.</source>
        <translation>TCP 更新程序,稍后重启。</translation>
    </message>
    <message>
        <source>No valid program file, not installed!</source>
        <translation>没有有效的程序文件,未安装!</translation>
    </message>
    <message>
        <source>Open Auto Fire first!</source>
        <translation>请先打开自动点火!</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>未就绪</translation>
    </message>
    <message>
        <source>Volume:[0,100]</source>
        <translation>音量:[0,100]</translation>
    </message>
    <message>
        <source>TCP change volume to %1%</source>
        <translation>TCP 音量改为 %1%</translation>
    </message>
    <message>
        <source>Unsupported directive!</source>
        <translation>不支持的指令!</translation>
    </message>
    <message>
        <source>TCP server start faild!</source>
        <translation>TCP 服务器启动失败!</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>已连接!</translation>
    </message>
    <message>
        <source>Connect broken!</source>
        <translation>连接断开!</translation>
    </message>
    <message>
        <source>Scene save failed!</source>
        <translation>场景保存失败!</translation>
    </message>
    <message>
        <source>Library save failed!</source>
        <translation>设备库保存失败!</translation>
    </message>
    <message>
        <source>Picture save failed!</source>
        <translation>图片保存失败!</translation>
    </message>
    <message>
        <source>Lib KORVAL can not be edited.</source>
        <translation>KORVAL库不能编辑。</translation>
    </message>
    <message>
        <source>No device selected.</source>
        <translation>未选择设备。</translation>
    </message>
    <message>
        <source>Number of channels range: [1,</source>
        <translation>通道数范围: [1,</translation>
    </message>
    <message>
        <source>QInputDialog</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Number of channels :</source>
        <translation>通道数 :</translation>
    </message>
    <message>
        <source>new_device_</source>
        <translation>新设备_</translation>
    </message>
    <message>
        <source>new_effect_1</source>
        <translation>新效果_1</translation>
    </message>
    <message>
        <source>new_effect_</source>
        <translation>新效果_</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Nothing changed</source>
        <translation>没有改变</translation>
    </message>
    <message>
        <source>The effect is created successfully. Please edit the value now.</source>
        <translation>效果创建成功，请编辑数值。</translation>
    </message>
    <message>
        <source>No effect selected.</source>
        <translation>未选择效果。</translation>
    </message>
    <message>
        <source>The last effect can't be deleted.
Modify it or delete this device.</source>
        <translation>最后一个效果不能删除。
请修改它或删除此设备。</translation>
    </message>
    <message>
        <source>This effect used in some cue,delete it?</source>
        <translation>此效果已被CUE使用，删除吗？</translation>
    </message>
    <message>
        <source>This device safe channel range:[1, </source>
        <translation>此设备安全通道范围:[1, </translation>
    </message>
    <message>
        <source>no effect!</source>
        <translation>没有效果！</translation>
    </message>
    <message>
        <source>Error: start addr range : [1,512]</source>
        <translation>错误：起始地址范围 : [1,512]</translation>
    </message>
    <message>
        <source>Error: device count</source>
        <translation>错误：设备数量</translation>
    </message>
    <message>
        <source>Error: dev count range : [1,%1]</source>
        <translation>错误：设备数量范围 : [1,%1]</translation>
    </message>
    <message>
        <source>Error: start_addr + dev_count &gt; 512</source>
        <translation>错误：起始地址 + 设备数量 &gt; 512</translation>
    </message>
    <message>
        <source>Address error!</source>
        <translation>地址错误！</translation>
    </message>
    <message>
        <source>Added successfully!</source>
        <translation>添加成功！</translation>
    </message>
    <message>
        <source>Need a benchmark</source>
        <translation>请先选择一个基准设备</translation>
    </message>
    <message>
        <source>Save nothing!</source>
        <translation>没有保存任何内容！</translation>
    </message>
    <message>
        <source>Timing error!</source>
        <translation>时间设置错误！</translation>
    </message>
    <message>
        <source>Selected device NULL!</source>
        <translation>未选择设备！</translation>
    </message>
    <message>
        <source>Different devices!</source>
        <translation>设备类型不同！</translation>
    </message>
    <message>
        <source>Device running,can&apos;t delete!</source>
        <translation>设备运行中，无法删除！</translation>
    </message>
    <message>
        <source>Which device you want delete?</source>
        <translation>请选择要删除的设备</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>删除？</translation>
    </message>
    <message>
        <source>delete_all?</source>
        <translation>全部删除？</translation>
    </message>
    <message>
        <source>Delete success!</source>
        <translation>删除成功！</translation>
    </message>
    <message>
        <source>Delete all dev and cue success!</source>
        <translation>所有设备和CUE删除成功！</translation>
    </message>
    <message>
        <source>Which cue you want delete?</source>
        <translation>请选择要删除的CUE</translation>
    </message>
    <message>
        <source>Delete cue success!</source>
        <translation>CUE删除成功！</translation>
    </message>
    <message>
        <source>Select CUE first!</source>
        <translation>请先选择CUE！</translation>
    </message>
    <message>
        <source>No cue selected</source>
        <translation>未选择CUE</translation>
    </message>
    <message>
        <source>infinite</source>
        <translation>无限</translation>
    </message>
    <message>
        <source>No device!</source>
        <translation>没有设备！</translation>
    </message>
    <message>
        <source>Choose the right effect!</source>
        <translation>请选择正确的效果！</translation>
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
        <source>Space</source>
        <translation>空格</translation>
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
<context>
    <name>my_icon</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>退格</translation>
    </message>
    <message>
        <source>clean</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Back
ground</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>26</source>
        <translation>26</translation>
    </message>
</context>
<context>
    <name>dev_disable</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>All On</source>
        <translation>全开</translation>
    </message>
    <message>
        <source>All Off</source>
        <translation>全关</translation>
    </message>
</context>
<context>
    <name>dev_ready</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>All On</source>
        <translation>全开</translation>
    </message>
    <message>
        <source>All Off</source>
        <translation>全关</translation>
    </message>
</context>
<context>
    <name>custom_effect</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>SimulatedBoardMark</name>
    <message>
        <source>Simulated board</source>
        <translation>模拟主板</translation>
    </message>
</context>
</TS>
