<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>about</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Shortcut Key:</source>
        <translation>快捷键：</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Add the device in Lib File to Scene device</source>
        <translation>把库文件中的设备加入场景设备</translation>
    </message>
    <message>
        <source>Delete selected items</source>
        <translation>删除所选项</translation>
    </message>
    <message>
        <source>Up / down</source>
        <translation>上移 / 下移</translation>
    </message>
    <message>
        <source>Cue moves backward / forward 10ms</source>
        <translation>Cue 向后 / 向前移动 10ms</translation>
    </message>
    <message>
        <source>Cue moves backward / forward 1s</source>
        <translation>Cue 向后 / 向前移动 1s</translation>
    </message>
    <message>
        <source>Cue moves backward / forward 1min</source>
        <translation>Cue 向后 / 向前移动 1min</translation>
    </message>
    <message>
        <source>Cue moves backward / forward 1h</source>
        <translation>Cue 向后 / 向前移动 1h</translation>
    </message>
    <message>
        <source>Copy selected Cue</source>
        <translation>复制所选 Cue</translation>
    </message>
    <message>
        <source>Paste the copied Cue at current mouse position (can be pasted across projects)</source>
        <translation>在鼠标当前位置粘贴复制的 Cue（可跨工程粘贴）</translation>
    </message>
    <message>
        <source>Paste the copied Cue at previous position (can be pasted across projects)</source>
        <translation>在原位置粘贴复制的 Cue（可跨工程粘贴）</translation>
    </message>
    <message>
        <source>Select all Cue</source>
        <translation>选择全部 Cue</translation>
    </message>
    <message>
        <source>When the red dot is enabled, click Space creates an empty Cue</source>
        <translation>红点启用时，按空格键创建一个空 Cue</translation>
    </message>
    <message>
        <source>Hold Ctrl to select multi Cue</source>
        <translation>按住 Ctrl 选择多个 Cue</translation>
    </message>
    <message>
        <source>Move the Cue by hold the left mouse button and move the mouse when hold Shift</source>
        <translation>按住 Shift 和鼠标左键并移动鼠标，即可移动 Cue</translation>
    </message>
    <message>
        <source>Undo the create, copy, move, delete and modify</source>
        <translation>撤销创建、复制、移动、删除和修改</translation>
    </message>
    <message>
        <source>Redo the create, copy, move, delete and modify</source>
        <translation>重做创建、复制、移动、删除和修改</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>DMX</translation>
    </message>
    <message>
        <source>Pyro</source>
        <translation>烟花</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Device Window</source>
        <translation>设备窗口</translation>
    </message>
    <message>
        <source>Midi</source>
        <translation>Midi设置</translation>
    </message>
    <message>
        <source>Write Midi</source>
        <translation>写入Midi</translation>
    </message>
    <message>
        <source>Read_Midi</source>
        <translation>读取Midi</translation>
    </message>
    <message>
        <source>Smpte</source>
        <translation>Smpte</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>打开项目</translation>
    </message>
    <message>
        <source>Open Add Project</source>
        <translation>添加项目</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存项目</translation>
    </message>
    <message>
        <source>Save As Project</source>
        <translation>项目另存为</translation>
    </message>
    <message>
        <source>Export Cue Excel</source>
        <translation>导出Cue表格</translation>
    </message>
    <message>
        <source>Export Build Excel</source>
        <translation>导出配置表格</translation>
    </message>
    <message>
        <source> Export Build Excel</source>
        <translation> 导出配置表格</translation>
    </message>
    <message>
        <source>Open Korval Lib</source>
        <translation>打开Korval库</translation>
    </message>
    <message>
        <source>Open User Lib</source>
        <translation>打开用户库</translation>
    </message>
    <message>
        <source>Open Pyro Lib</source>
        <translation>打开烟花库</translation>
    </message>
    <message>
        <source>Create Download File</source>
        <translation>创建下载文件</translation>
    </message>
    <message>
        <source>Download Music</source>
        <translation>下载音乐</translation>
    </message>
    <message>
        <source>Download Dot</source>
        <translation>下载Dot文件</translation>
    </message>
    <message>
        <source>Download Csv(finale 3d)</source>
        <translation>下载Csv(finale 3d)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Korval_Lib</source>
        <translation>Korval库</translation>
    </message>
    <message>
        <source>User_Lib</source>
        <translation>用户库</translation>
    </message>
    <message>
        <source>Pyro_Lib</source>
        <translation>烟花库</translation>
    </message>
    <message>
        <source>cur</source>
        <translation>当前</translation>
    </message>
    <message>
        <source>len</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>nex</source>
        <translation>下个</translation>
    </message>
    <message>
        <source>pos</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Audio Start:</source>
        <translation>音频起点:</translation>
    </message>
    <message>
        <source>Audio Gain:</source>
        <translation>音频增益:</translation>
    </message>
    <message>
        <source>Midi State:</source>
        <translation>Midi状态:</translation>
    </message>
    <message>
        <source>Smpte:</source>
        <translation>Smpte:</translation>
    </message>
    <message>
        <source>Project Path:</source>
        <translation>项目路径:</translation>
    </message>
    <message>
        <source>New Project &gt;&gt;</source>
        <translation>新建项目 &gt;&gt;</translation>
    </message>
    <message>
        <source>Open Project &gt;&gt;</source>
        <translation>打开项目 &gt;&gt;</translation>
    </message>
    <message>
        <source>Save project?</source>
        <translation>保存项目？</translation>
    </message>
    <message>
        <source>Save exit</source>
        <translation>保存并退出</translation>
    </message>
    <message>
        <source>Don't save exit</source>
        <translation>不保存退出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>critical</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Language set save err</source>
        <translation>语言设置保存失败</translation>
    </message>
    <message>
        <source>Err</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Download successful</source>
        <translation>下载成功</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>Open_File</name>
    <message>
        <source>Copy %1 to %2 failed</source>
        <translation>复制 %1 到 %2 失败</translation>
    </message>
    <message>
        <source>Open_File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>critical</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>DmxDev</name>
    <message>
        <source>DmxDev</source>
        <translation>设备库</translation>
    </message>
    <message>
        <source>Device*</source>
        <translation>设备*</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>供应商</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Safe Distance</source>
        <translation>安全距离</translation>
    </message>
    <message>
        <source>ChannelNum*</source>
        <translation>通道数*</translation>
    </message>
    <message>
        <source>SafeChannel Settings</source>
        <translation>安全通道设置</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>通道</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Effect Name*</source>
        <translation>效果名称*</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Duration(s)</source>
        <translation>时长(秒)</translation>
    </message>
    <message>
        <source>SafeChannel</source>
        <translation>安全通道</translation>
    </message>
    <message>
        <source>Device count:</source>
        <translation>设备数量:</translation>
    </message>
    <message>
        <source>Start DMX address:</source>
        <translation>起始DMX地址:</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Ok don't show</source>
        <translation>确定,不再显示</translation>
    </message>
    <message>
        <source>Device &quot;%1&quot;: %2 repeated DMX addresses left out</source>
        <translation>设备 &quot;%1&quot;: %2 个重复的DMX地址未读取</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>DmxBase</name>
    <message>
        <source>Device name empty</source>
        <translation>设备名称为空</translation>
    </message>
    <message>
        <source>Channel num is 0</source>
        <translation>通道数为0</translation>
    </message>
    <message>
        <source>Pass value &gt; channel num</source>
        <translation>安全通道号大于通道数</translation>
    </message>
    <message>
        <source>Effect name empty</source>
        <translation>效果名称为空</translation>
    </message>
    <message>
        <source>Dmx start address must be 1 to 512</source>
        <translation>DMX起始地址必须为1到512</translation>
    </message>
    <message>
        <source>Dmx cross the line</source>
        <translation>DMX地址越界</translation>
    </message>
    <message>
        <source>Dmx set error</source>
        <translation>DMX设置出错</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>%1 cue(s) use these devices; cues left without a device are deleted with them. Delete the devices?</source>
        <translation>%1 个效果使用这些设备；没有设备的效果将一并删除。确定删除这些设备吗？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>critical</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>LibTree</name>
    <message>
        <source>The library has changes that are not saved. Close it and lose them?</source>
        <translation>库中有未保存的修改。关闭并放弃这些修改吗？</translation>
    </message>
    <message>
        <source>Delete the device type "%1" from the library?</source>
        <translation>从库中删除设备类型“%1”吗？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Add To Device</source>
        <translation>添加到设备</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>……另有 %1 条</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Krvl_Tree</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>User_Tree</name>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Create Product</source>
        <translation>新建设备</translation>
    </message>
    <message>
        <source>Change Product</source>
        <translation>修改设备</translation>
    </message>
    <message>
        <source>Create Effect</source>
        <translation>新建效果</translation>
    </message>
    <message>
        <source>Change Effect</source>
        <translation>修改效果</translation>
    </message>
    <message>
        <source>Delete Product</source>
        <translation>删除设备</translation>
    </message>
    <message>
        <source>Delete Effect</source>
        <translation>删除效果</translation>
    </message>
    <message>
        <source>Save User Xml</source>
        <translation>保存用户库</translation>
    </message>
    <message>
        <source>Delete the effect "%1" from the library?</source>
        <translation>从库中删除效果“%1”吗？</translation>
    </message>
    <message>
        <source>A file name may not hold "/" or "\"</source>
        <translation>文件名不能包含“/”或“\”</translation>
    </message>
    <message>
        <source>Saving the user library as "%1" failed</source>
        <translation>用户库保存为“%1”失败</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>Dot</name>
    <message>
        <source>File Ver:</source>
        <translation>文件版本：</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>下载文件</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Cue Empty</source>
        <translation>Cue为空</translation>
    </message>
    <message>
        <source>Cue Err</source>
        <translation>Cue错误</translation>
    </message>
    <message>
        <source>Save Err</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Csv Save Err</source>
        <translation>Csv保存失败</translation>
    </message>
    <message>
        <source>No project open</source>
        <translation>没有打开的工程</translation>
    </message>
    <message>
        <source>Show too long</source>
        <translation>节目过长</translation>
    </message>
    <message>
        <source>Module %1 cannot be carried by a download file</source>
        <translation>模块%1无法写入下载文件</translation>
    </message>
    <message>
        <source>Name Err: use a file name without &quot;/&quot;, &quot;\&quot;, &quot;:&quot;, &quot;..&quot;, control characters or a leading &quot;-&quot;</source>
        <translation>名称错误：文件名不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot;、控制字符，也不能以 &quot;-&quot; 开头</translation>
    </message>
    <message>
        <source>Nothing to download: the show drives no DMX channel and fires no address</source>
        <translation>节目没有DMX通道，也没有点火地址：无可下载</translation>
    </message>
    <message>
        <source>Path is Empty</source>
        <translation>路径为空</translation>
    </message>
    <message>
        <source>Open Faile</source>
        <translation>打开失败</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>第%1行: %2</translation>
    </message>
    <message>
        <source>The header must be 8 fields, the first one &quot;Device&quot;</source>
        <translation>表头必须是8个字段，第一个为 &quot;Device&quot;</translation>
    </message>
    <message>
        <source>A row needs 8 fields, this one has %1</source>
        <translation>每行需要8个字段，此行有%1个</translation>
    </message>
    <message>
        <source>Only the first row may be a &quot;SAFETY&quot; row</source>
        <translation>只有第一行可以是 &quot;SAFETY&quot; 行</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a DMX value</source>
        <translation>&quot;%1&quot; 不是DMX值</translation>
    </message>
    <message>
        <source>A &quot;SAFETY&quot; row carries at most 512 values, this one %1</source>
        <translation>&quot;SAFETY&quot; 行最多512个值，此行有%1个</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time hh:mm:ss:zzz</source>
        <translation>&quot;%1&quot; 不是时间 hh:mm:ss:zzz</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number of seconds</source>
        <translation>&quot;%1&quot; 不是秒数</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a firing address</source>
        <translation>&quot;%1&quot; 不是点火地址</translation>
    </message>
    <message>
        <source>A &quot;Pyro&quot; row needs a firing address</source>
        <translation>&quot;Pyro&quot; 行需要点火地址</translation>
    </message>
    <message>
        <source>A row follows an empty line</source>
        <translation>空行之后还有数据行</translation>
    </message>
    <message>
        <source>The file carries %1 DMX channels: values beyond them were left out on lines %2</source>
        <translation>文件只有%1个DMX通道: 第%2行超出的值未写入</translation>
    </message>
    <message>
        <source>critical</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>成功,文件保存在</source>
        <translation>成功,文件保存在</translation>
    </message>
    <message>
        <source>Open_Csv</source>
        <translation>打开 CSV 文件</translation>
    </message>
    <message>
        <source>File conversion successful Path: </source>
        <translation>文件转换成功，路径：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ExcelBase</name>
    <message>
        <source>Success,save in</source>
        <translation>成功,文件保存在</translation>
    </message>
    <message>
        <source>Fail,File storage failed</source>
        <translation>失败,文件存储失败</translation>
    </message>
    <message>
        <source>success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>PyroDev</name>
    <message>
        <source>艺术</source>
        <translation>货号</translation>
    </message>
    <message>
        <source>Pyro</source>
        <translation>烟花</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Save Pyro Csv</source>
        <translation>保存烟花表格</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1: %2 repeated firing addresses left out</source>
        <translation>%1: %2 个重复的点火地址未读取</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>New_Project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>First cue
timecode:</source>
        <translation>首个Cue
时间码:</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>A project name must not hold &quot;/&quot;, &quot;\&quot; or &quot;..&quot;.</source>
        <translation>工程名称不能包含 &quot;/&quot;、&quot;\&quot; 或 &quot;..&quot;。</translation>
    </message>
    <message>
        <source>%1 exists already. Replace it?</source>
        <translation>%1 已存在。是否替换?</translation>
    </message>
    <message>
        <source>The open project has changes that are not saved. Discard them?</source>
        <translation>当前工程有未保存的修改。是否放弃这些修改?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The project was not saved to %1: %2</source>
        <translation>工程未能保存到 %1: %2</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1: %2</translation>
    </message>
    <message>
        <source>%1 is damaged at line %2, column %3: %4</source>
        <translation>%1 在第 %2 行第 %3 列损坏: %4</translation>
    </message>
    <message>
        <source>%1 holds no project.</source>
        <translation>%1 不是工程文件。</translation>
    </message>
    <message>
        <source>Entries of %1 were left out:</source>
        <translation>%1 中的以下条目未被读取:</translation>
    </message>
    <message>
        <source>Open_Pro</source>
        <translation>打开项目</translation>
    </message>
    <message>
        <source>Open Add Project</source>
        <translation>添加项目</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>AddCue</name>
    <message>
        <source>艺术</source>
        <translation>货号</translation>
    </message>
    <message>
        <source>DMX</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Pyro</source>
        <translation>烟花</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Select Odd</source>
        <translation>选奇数</translation>
    </message>
    <message>
        <source>Select Even</source>
        <translation>选偶数</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Timecode:</source>
        <translation>时间码:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>备注:</translation>
    </message>
    <message>
        <source>%1 %2 is longer than a show</source>
        <translation>%1 %2 超过了一场演出的长度</translation>
    </message>
    <message>
        <source>its events would run to %1, past the longest show, left out</source>
        <translation>其事件将持续到 %1,超过最长的演出,未读取</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Cue</source>
        <translation>编辑 Cue</translation>
    </message>
    <message>
        <source>烟花</source>
        <translation>名字</translation>
    </message>
</context>
<context>
    <name>AddDev</name>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Duration Err,Duration must &gt;= 0.1</source>
        <translation>持续时间错误,持续时间必须大于等于0.1</translation>
    </message>
    <message>
        <source>Prefire Err,Prefire must &gt;= 0.1 or = 0</source>
        <translation>提前触发错误,提前触发必须大于等于0.1或等于0</translation>
    </message>
    <message>
        <source>critical</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>AddPyro</name>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Duration Err,Duration must &gt;= 0.1</source>
        <translation>持续时间错误,持续时间必须大于等于0.1</translation>
    </message>
    <message>
        <source>Prefire Err,Prefire must &gt;= 0.1 or = 0</source>
        <translation>提前触发错误,提前触发必须大于等于0.1或等于0</translation>
    </message>
</context>
<context>
    <name>CueGui</name>
    <message>
        <source>Create</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Create Note</source>
        <translation>新建备注</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Multi Change</source>
        <translation>批量修改</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>The clipboard holds no complete cue list: %1</source>
        <translation>剪贴板中没有完整的提示列表：%1</translation>
    </message>
    <message>
        <source>Left out of the paste:</source>
        <translation>未粘贴的内容：</translation>
    </message>
    <message>
        <source>The clipboard holds no cue.</source>
        <translation>剪贴板中没有提示。</translation>
    </message>
    <message>
        <source>Cue at %1 ms: the moved time code does not fit, left out</source>
        <translation>位于 %1 毫秒的提示：移动后的时间码超出范围，未粘贴</translation>
    </message>
</context>
<context>
    <name>WaveFile</name>
    <message>
        <source>Open Music</source>
        <translation>打开音乐</translation>
    </message>
</context>
<context>
    <name>MyTab</name>
    <message>
        <source>Change</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Multi Change</source>
        <translation>批量修改</translation>
    </message>
</context>
<context>
    <name>MyTableWidget</name>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名字</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Timecode</source>
        <translation>起始时间</translation>
    </message>
    <message>
        <source>Addr</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>效果</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续时间</translation>
    </message>
    <message>
        <source>Prefire</source>
        <translation>预点火</translation>
    </message>
    <message>
        <source>Tri Delay</source>
        <translation>触发延时</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>周期</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>次数</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Safe Distance</source>
        <translation>安全距离</translation>
    </message>
    <message>
        <source>Artnr</source>
        <translation>货号</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>供应商</translation>
    </message>
    <message>
        <source>Price 1</source>
        <translation>价格1</translation>
    </message>
    <message>
        <source>Price 2</source>
        <translation>价格2</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Calibre</source>
        <translation>口径</translation>
    </message>
    <message>
        <source>Fanshape</source>
        <translation>扇形</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>等级</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Note 1</source>
        <translation>备注1</translation>
    </message>
    <message>
        <source>Note 2</source>
        <translation>备注2</translation>
    </message>
</context>
<context>
    <name>UploadFailure</name>
    <message>
        <source>%1 could not be read on this computer: %2</source>
        <translation>无法在本机读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 cannot be uploaded: its name holds a line break or another control character.</source>
        <translation>%1 无法上传：文件名含有换行符或其他控制字符。</translation>
    </message>
    <message>
        <source>The controller at %1 does not answer: %2 was not uploaded.</source>
        <translation>地址为 %1 的控制器没有应答：%2 未上传。</translation>
    </message>
    <message>
        <source>The controller at %1 refused the user name or password of the link settings: %2 was not uploaded.</source>
        <translation>地址为 %1 的控制器拒绝了连接设置中的用户名或密码：%2 未上传。</translation>
    </message>
    <message>
        <source>The controller refused to store %1 in its show folder.</source>
        <translation>控制器拒绝将 %1 存入其节目文件夹。</translation>
    </message>
    <message>
        <source>The controller's disk is full: %1 did not fit.</source>
        <translation>控制器的磁盘已满：%1 放不下。</translation>
    </message>
    <message>
        <source>The connection was lost during the upload of %1.</source>
        <translation>上传 %1 时连接中断。</translation>
    </message>
    <message>
        <source>The controller stopped taking data during the upload of %1, which was given up.</source>
        <translation>上传 %1 时控制器停止接收数据，已放弃上传。</translation>
    </message>
    <message>
        <source>%1 arrived incomplete on the controller.</source>
        <translation>%1 到达控制器时不完整。</translation>
    </message>
    <message>
        <source>The controller could not put the new %1 in place of the old one.</source>
        <translation>控制器无法用新的 %1 替换旧文件。</translation>
    </message>
    <message>
        <source>The upload of %1 failed: %2</source>
        <translation>上传 %1 失败：%2</translation>
    </message>
    <message>
        <source>The files on the controller were left as they were.</source>
        <translation>控制器上的文件保持原样。</translation>
    </message>
    <message>
        <source>The files uploaded before it replaced their old ones: the show's files on the controller may not belong together.</source>
        <translation>在它之前上传的文件已替换旧文件：控制器上的节目文件可能不再配套。</translation>
    </message>
</context>
<context>
    <name>PyroBase</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Name is empty</source>
        <translation>名称为空</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 is not a readable workbook.</source>
        <translation>%1 不是可以读取的工作簿。</translation>
    </message>
    <message>
        <source>%1 holds no articles: the first sheet row must be the header.</source>
        <translation>%1 中没有货品：工作表的第一行必须是表头。</translation>
    </message>
    <message>
        <source>%1 has no &quot;description&quot; column in its first row.</source>
        <translation>%1 的第一行没有 &quot;description&quot; 列。</translation>
    </message>
    <message>
        <source>and %1 more rows</source>
        <translation>以及另外 %1 行</translation>
    </message>
    <message>
        <source>These rows of %1 were not read:
%2</source>
        <translation>%1 的以下行未被读取:
%2</translation>
    </message>
</context>
</TS>
