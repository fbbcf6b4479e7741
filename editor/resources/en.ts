<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>Err</source>
        <translation>Err</translation>
    </message>
</context>
<context>
    <name>AddCue</name>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Select Odd</source>
        <translation>Select Odd</translation>
    </message>
    <message>
        <source>Select Even</source>
        <translation>Select Even</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Timecode:</source>
        <translation>Timecode:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>名字</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Timecode</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Addr</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>效果</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>持续时间(s)</source>
        <translation>Duration(s)</translation>
    </message>
    <message>
        <source>提前触发(s)</source>
        <translation>Prefire(s)</translation>
    </message>
    <message>
        <source>触发延时(s)</source>
        <translation>Tri Delay(s)</translation>
    </message>
    <message>
        <source>周期(s)</source>
        <translation>Cycle(s)</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Times</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>功率</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>尺寸</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>重量</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>安全距离</source>
        <translation>Safe Distance</translation>
    </message>
    <message>
        <source>艺术</source>
        <translation>Artnr</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>价格1</source>
        <translation>Price 1</translation>
    </message>
    <message>
        <source>价格2</source>
        <translation>Price 2</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>口径</source>
        <translation>Calibre</translation>
    </message>
    <message>
        <source>扇形</source>
        <translation>Fanshape</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>备注1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>备注2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <source>烟花</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>持续时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>设备名</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>持续时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>提前触发</source>
        <translation>Prefire</translation>
    </message>
    <message>
        <source>触发延时</source>
        <translation>Tri Delay</translation>
    </message>
    <message>
        <source>周期</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>%1 %2 is longer than a show</source>
        <translation>%1 %2 is longer than a show</translation>
    </message>
    <message>
        <source>its events would run to %1, past the longest show, left out</source>
        <translation>its events would run to %1, past the longest show, left out</translation>
    </message>
</context>
<context>
    <name>ExcelBase</name>
    <message>
        <source>Success,save in</source>
        <translation>Success, saved in</translation>
    </message>
</context>
<context>
    <name>Dot</name>
    <message>
        <source>确认</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Nothing to download: the show drives no DMX channel and fires no address</source>
        <translation>Nothing to download: the show drives no DMX channel and fires no address</translation>
    </message>
    <message>
        <source>成功,文件保存在</source>
        <translation>Success, saved in</translation>
    </message>
</context>
<context>
    <name>PyroDev</name>
    <message>
        <source>艺术</source>
        <translation>Artnr</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>口径</source>
        <translation>Calibre</translation>
    </message>
    <message>
        <source>扇形</source>
        <translation>Fanshape</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>重量</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>安全距离</source>
        <translation>Safe Distance</translation>
    </message>
    <message>
        <source>分组</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>价格1</source>
        <translation>Price 1</translation>
    </message>
    <message>
        <source>价格2</source>
        <translation>Price 2</translation>
    </message>
    <message>
        <source>备注1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>备注2</source>
        <translation>Note 2</translation>
    </message>
    <message>
        <source>提前触发(s)</source>
        <translation>Prefire(s)</translation>
    </message>
    <message>
        <source>持续时间(s)</source>
        <translation>Duration(s)</translation>
    </message>
    <message>
        <source>%1: %2 repeated firing addresses left out</source>
        <translation>%1: %2 repeated firing addresses left out</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>确认</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DmxDev</name>
    <message>
        <source>Device &quot;%1&quot;: %2 repeated DMX addresses left out</source>
        <translation>Device &quot;%1&quot;: %2 repeated DMX addresses left out</translation>
    </message>
</context>
<context>
    <name>CueGui</name>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>The clipboard holds no complete cue list: %1</source>
        <translation>The clipboard holds no complete cue list: %1</translation>
    </message>
    <message>
        <source>Left out of the paste:</source>
        <translation>Left out of the paste:</translation>
    </message>
    <message>
        <source>The clipboard holds no cue.</source>
        <translation>The clipboard holds no cue.</translation>
    </message>
    <message>
        <source>Cue at %1 ms: the moved time code does not fit, left out</source>
        <translation>Cue at %1 ms: the moved time code does not fit, left out</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>Open Music</source>
        <translation>Open Music</translation>
    </message>
</context>
<context>
    <name>MyTab</name>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Multi Change</source>
        <translation>Multi Change</translation>
    </message>
</context>
<context>
    <name>MyTableWidget</name>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Timecode</source>
        <translation>Timecode</translation>
    </message>
    <message>
        <source>Addr</source>
        <translation>Addr</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Prefire</source>
        <translation>Prefire</translation>
    </message>
    <message>
        <source>Tri Delay</source>
        <translation>Tri Delay</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Times</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Safe Distance</source>
        <translation>Safe Distance</translation>
    </message>
    <message>
        <source>Artnr</source>
        <translation>Artnr</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Price 1</source>
        <translation>Price 1</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>Price 2</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Calibre</source>
        <translation>Calibre</translation>
    </message>
    <message>
        <source>Fanshape</source>
        <translation>Fanshape</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Note 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>Note 2</source>
        <translation>Note 2</translation>
    </message>
</context>
<context>
    <name>UploadFailure</name>
    <message>
        <source>%1 could not be read on this computer: %2</source>
        <translation>%1 could not be read on this computer: %2</translation>
    </message>
    <message>
        <source>%1 cannot be uploaded: its name holds a line break or another control character.</source>
        <translation>%1 cannot be uploaded: its name holds a line break or another control character.</translation>
    </message>
    <message>
        <source>The controller at %1 does not answer: %2 was not uploaded.</source>
        <translation>The controller at %1 does not answer: %2 was not uploaded.</translation>
    </message>
    <message>
        <source>The controller at %1 refused the user name or password of the link settings: %2 was not uploaded.</source>
        <translation>The controller at %1 refused the user name or password of the link settings: %2 was not uploaded.</translation>
    </message>
    <message>
        <source>The controller refused to store %1 in its show folder.</source>
        <translation>The controller refused to store %1 in its show folder.</translation>
    </message>
    <message>
        <source>The controller's disk is full: %1 did not fit.</source>
        <translation>The controller's disk is full: %1 did not fit.</translation>
    </message>
    <message>
        <source>The connection was lost during the upload of %1.</source>
        <translation>The connection was lost during the upload of %1.</translation>
    </message>
    <message>
        <source>The controller stopped taking data during the upload of %1, which was given up.</source>
        <translation>The controller stopped taking data during the upload of %1, which was given up.</translation>
    </message>
    <message>
        <source>%1 arrived incomplete on the controller.</source>
        <translation>%1 arrived incomplete on the controller.</translation>
    </message>
    <message>
        <source>The controller could not put the new %1 in place of the old one.</source>
        <translation>The controller could not put the new %1 in place of the old one.</translation>
    </message>
    <message>
        <source>The upload of %1 failed: %2</source>
        <translation>The upload of %1 failed: %2</translation>
    </message>
    <message>
        <source>The files on the controller were left as they were.</source>
        <translation>The files on the controller were left as they were.</translation>
    </message>
    <message>
        <source>The files uploaded before it replaced their old ones: the show's files on the controller may not belong together.</source>
        <translation>The files uploaded before it replaced their old ones: the show's files on the controller may not belong together.</translation>
    </message>
</context>
</TS>
