<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>Tessaron2</source>
        <translation>Tessaron2</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>korval</source>
        <translation>korval</translation>
    </message>
    <message>
        <source>Super DMX</source>
        <translation>Super DMX</translation>
    </message>
    <message>
        <source>Simple DMX</source>
        <translation>Simple DMX</translation>
    </message>
    <message>
        <source>Manual Fire</source>
        <translation>Manual Fire</translation>
    </message>
    <message>
        <source>Auto Fire</source>
        <translation>Auto Fire</translation>
    </message>
    <message>
        <source>Check Slave</source>
        <translation>Check Slave</translation>
    </message>
    <message>
        <source>Noise Info</source>
        <translation>Noise Info</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Wake-up</source>
        <translation>Wake-up</translation>
    </message>
    <message>
        <source>yyyy-MM-dd hh:mm:ss</source>
        <translation>yyyy-MM-dd hh:mm:ss</translation>
    </message>
    <message>
        <source>Welcome
information</source>
        <translation>Welcome
information</translation>
    </message>
    <message>
        <source>PYRO
ARMED</source>
        <translation>PYRO
ARMED</translation>
    </message>
    <message>
        <source>DMX
ARMED</source>
        <translation>DMX
ARMED</translation>
    </message>
    <message>
        <source>WAV</source>
        <translation>WAV</translation>
    </message>
    <message>
        <source>Wireless
DMX</source>
        <translation>Wireless
DMX</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Queued</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Please Disarm : DMX!</source>
        <translation>Please Disarm : DMX!</translation>
    </message>
    <message>
        <source>Device No. </source>
        <translation>Device No. </translation>
    </message>
    <message>
        <source>Address range : </source>
        <translation>Address range : </translation>
    </message>
    <message>
        <source> FULL</source>
        <translation> FULL</translation>
    </message>
    <message>
        <source>CUE Setting disappear in 3 seconds</source>
        <translation>CUE Setting disappear in 3 seconds</translation>
    </message>
    <message>
        <source>Current page is </source>
        <translation>Current page is </translation>
    </message>
    <message>
        <source>Which cue you want change?</source>
        <translation>Which cue you want change?</translation>
    </message>
    <message>
        <source>which cue you want change?</source>
        <translation>which cue you want change?</translation>
    </message>
    <message>
        <source>Something wrong!</source>
        <translation>Something wrong!</translation>
    </message>
    <message>
        <source>File corruption,recovery and reboot?</source>
        <translation>File corruption,recovery and reboot?</translation>
    </message>
    <message>
        <source>Please Disarm : PYRO!</source>
        <translation>Please Disarm : PYRO!</translation>
    </message>
    <message>
        <source>Changed something,but not saved!
If you don&apos;t want to save, press back again.</source>
        <translation>Changed something,but not saved!
If you don&apos;t want to save, press back again.</translation>
    </message>
    <message>
        <source>Stop first!</source>
        <translation>Stop first!</translation>
    </message>
    <message>
        <source>Please Disarm : DMX and PYRO!</source>
        <translation>Please Disarm : DMX and PYRO!</translation>
    </message>
    <message>
        <source>Please Disarm : Pyro and DMX!</source>
        <translation>Please Disarm : Pyro and DMX!</translation>
    </message>
    <message>
        <source>Please Disarm : Pyro!</source>
        <translation>Please Disarm : Pyro!</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Critical</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Radio send timed out</source>
        <translation>Radio send timed out</translation>
    </message>
    <message>
        <source>ERR</source>
        <translation>ERR</translation>
    </message>
    <message>
        <source>Bat:</source>
        <translation>Bat:</translation>
    </message>
    <message>
        <source>Autofire_proj   LOCK</source>
        <translation>Autofire_proj   LOCK</translation>
    </message>
    <message>
        <source>Autofire_proj</source>
        <translation>Autofire_proj</translation>
    </message>
    <message>
        <source>Can't find 'data'</source>
        <translation>Can't find 'data'</translation>
    </message>
    <message>
        <source>Music file cut short:
%1 of %2</source>
        <translation>Music file cut short:
%1 of %2</translation>
    </message>
    <message>
        <source>Dot file header error!</source>
        <translation>Dot file header error!</translation>
    </message>
    <message>
        <source>Dot file start error!</source>
        <translation>Dot file start error!</translation>
    </message>
    <message>
        <source>Dot file not complete</source>
        <translation>Dot file not complete</translation>
    </message>
    <message>
        <source>Cue list does not match the dot file</source>
        <translation>Cue list does not match the dot file</translation>
    </message>
    <message>
        <source>File Ver : </source>
        <translation>File Ver : </translation>
    </message>
    <message>
        <source>MIDI and LTC mode not need pressed!</source>
        <translation>MIDI and LTC mode not need pressed!</translation>
    </message>
    <message>
        <source>No autofire project!</source>
        <translation>No autofire project!</translation>
    </message>
    <message>
        <source>No wav file</source>
        <translation>No wav file</translation>
    </message>
    <message>
        <source>Missed: cue %1, module %2, channel %3, %4 ms late</source>
        <translation>Missed: cue %1, module %2, channel %3, %4 ms late</translation>
    </message>
    <message>
        <source>Missed %1 fires: cue %2, module %3, channel %4, %5 ms late, ...</source>
        <translation>Missed %1 fires: cue %2, module %3, channel %4, %5 ms late, ...</translation>
    </message>
    <message>
        <source>Only for manual mode</source>
        <translation>Only for manual mode</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Show list reloading, wait</source>
        <translation>Show list reloading, wait</translation>
    </message>
    <message>
        <source>Reset first!</source>
        <translation>Reset first!</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>Stop scan</translation>
    </message>
    <message>
        <source>Wait %1 sec</source>
        <translation>Wait %1 sec</translation>
    </message>
    <message>
        <source>Wav delay time automatic change to %1ms</source>
        <translation>Wav delay time automatic change to %1ms</translation>
    </message>
    <message>
        <source>wait...</source>
        <translation>wait...</translation>
    </message>
    <message>
        <source>No project</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Delete </source>
        <translation>Delete </translation>
    </message>
    <message>
        <source>Clean all autofire projects?</source>
        <translation>Clean all autofire projects?</translation>
    </message>
    <message>
        <source>Clean all autofire projects success</source>
        <translation>Clean all autofire projects success</translation>
    </message>
    <message>
        <source>/LEN</source>
        <translation>/LEN</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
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
        <translation>Import</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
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
        <translation>DOT:CUR</translation>
    </message>
    <message>
        <source>/LEN:</source>
        <translation>/LEN:</translation>
    </message>
    <message>
        <source>Rewind
-40ms</source>
        <translation>Rewind
-40ms</translation>
    </message>
    <message>
        <source>Forward
+40ms</source>
        <translation>Forward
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
        <translation>Offset:</translation>
    </message>
    <message>
        <source>WAVE:CUR</source>
        <translation>WAVE:CUR</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>CUE</translation>
    </message>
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
        <source>Mode</source>
        <translation>Mode</translation>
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
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>Device
Lib</source>
        <translation>Device
Lib</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Scene
file</source>
        <translation>Scene
file</translation>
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
        <translation>AutoFire
file</translation>
    </message>
    <message>
        <source>ManualFire
file</source>
        <translation>ManualFire
file</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>USB Disk</source>
        <translation>USB Disk</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Usb_out</source>
        <translation>Usb_out</translation>
    </message>
    <message>
        <source>Usb disk</source>
        <translation>Usb disk</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Pyro Manual Fire</source>
        <translation>Pyro Manual Fire</translation>
    </message>
    <message>
        <source>Automatic add one</source>
        <translation>Automatic add one</translation>
    </message>
    <message>
        <source>Describe</source>
        <translation>Describe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Key Time</source>
        <translation>Key Time</translation>
    </message>
    <message>
        <source>Address Start</source>
        <translation>Address Start</translation>
    </message>
    <message>
        <source>Address End</source>
        <translation>Address End</translation>
    </message>
    <message>
        <source>Point Start</source>
        <translation>Point Start</translation>
    </message>
    <message>
        <source>Point End</source>
        <translation>Point End</translation>
    </message>
    <message>
        <source>Interval time(ms)</source>
        <translation>Interval time(ms)</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>SCENE0</source>
        <translation>SCENE0</translation>
    </message>
    <message>
        <source>SCENE1</source>
        <translation>SCENE1</translation>
    </message>
    <message>
        <source>SCENE2</source>
        <translation>SCENE2</translation>
    </message>
    <message>
        <source>SCENE3</source>
        <translation>SCENE3</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>Test Mode</translation>
    </message>
    <message>
        <source>To DMX</source>
        <translation>To DMX</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>color</source>
        <translation>color</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Background1</source>
        <translation>Background1</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Background2</source>
        <translation>Background2</translation>
    </message>
    <message>
        <source>Language/语言</source>
        <translation>Language/语言</translation>
    </message>
    <message>
        <source>Touch panel calibrate</source>
        <translation>Touch panel calibrate</translation>
    </message>
    <message>
        <source>Version_Boot</source>
        <translation>Version_Boot</translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation>Backlight</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Global safe channel</source>
        <translation>Global safe channel</translation>
    </message>
    <message>
        <source>SAFETY</source>
        <translation>SAFETY</translation>
    </message>
    <message>
        <source>Current page is </source>
        <translation>Current page is </translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>Clean all</translation>
    </message>
    <message>
        <source>Please enable ARM : DMX</source>
        <translation>Please enable ARM : DMX</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Clean scene</source>
        <translation>Clean scene</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>Clean all autofire projects</source>
        <translation>Clean all autofire projects</translation>
    </message>
    <message>
        <source>Delete DEV and CUE need confirm</source>
        <translation>Delete DEV and CUE need confirm</translation>
    </message>
    <message>
        <source>Wireless DMX enable</source>
        <translation>Wireless DMX enable</translation>
    </message>
    <message>
        <source>Wireless DMX id</source>
        <translation>Wireless DMX id</translation>
    </message>
    <message>
        <source>1. red</source>
        <translation>1. red</translation>
    </message>
    <message>
        <source>2. green</source>
        <translation>2. green</translation>
    </message>
    <message>
        <source>3. yellow</source>
        <translation>3. yellow</translation>
    </message>
    <message>
        <source>4. blue</source>
        <translation>4. blue</translation>
    </message>
    <message>
        <source>5. purple</source>
        <translation>5. purple</translation>
    </message>
    <message>
        <source>6. cyan</source>
        <translation>6. cyan</translation>
    </message>
    <message>
        <source>7. white</source>
        <translation>7. white</translation>
    </message>
    <message>
        <source>Network settings</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>Pyro armed is required for manual fire</source>
        <translation>Pyro armed is required for manual fire</translation>
    </message>
    <message>
        <source>TimeCode stop firing stop</source>
        <translation>TimeCode stop firing stop</translation>
    </message>
    <message>
        <source>Disable Deadman button</source>
        <translation>Disable Deadman button</translation>
    </message>
    <message>
        <source>Wireless Settings</source>
        <translation>Wireless Settings</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Channel:</translation>
    </message>
    <message>
        <source>Ch 1</source>
        <translation>Ch 1</translation>
    </message>
    <message>
        <source>Ch 2</source>
        <translation>Ch 2</translation>
    </message>
    <message>
        <source>Ch 3</source>
        <translation>Ch 3</translation>
    </message>
    <message>
        <source>Ch 4</source>
        <translation>Ch 4</translation>
    </message>
    <message>
        <source>Customer ID:</source>
        <translation>Customer ID:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Time setup</source>
        <translation>Time setup</translation>
    </message>
    <message>
        <source> Pyro Slave</source>
        <translation> Pyro Slave</translation>
    </message>
    <message>
        <source>Bat:ERR</source>
        <translation>Bat:ERR</translation>
    </message>
    <message>
        <source>No response</source>
        <translation>No response</translation>
    </message>
    <message>
        <source>Rescan Universe</source>
        <translation>Rescan Universe</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Noise Info  ( Ch  4 )</source>
        <translation>Noise Info  ( Ch  4 )</translation>
    </message>
    <message>
        <source>H band:</source>
        <translation>H band:</translation>
    </message>
    <message>
        <source>L band:</source>
        <translation>L band:</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Network</translation>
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
        <translation>Netmask</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>DNS</source>
        <translation>DNS</translation>
    </message>
    <message>
        <source>Tcp Port</source>
        <translation>Tcp Port</translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation>Server IP</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Wireless Analyzer</source>
        <translation>Wireless Analyzer</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Rx Data Low</source>
        <translation>Rx Data Low</translation>
    </message>
    <message>
        <source>Rx Data High</source>
        <translation>Rx Data High</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Enable Pyro Arm first!</source>
        <translation>Enable Pyro Arm first!</translation>
    </message>
    <message>
        <source>Error,slave addr range:[0x00,0x</source>
        <translation>Error,slave addr range:[0x00,0x</translation>
    </message>
    <message>
        <source>No fire data</source>
        <translation>No fire data</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>All point ready</source>
        <translation>All point ready</translation>
    </message>
    <message>
        <source>No response!</source>
        <translation>No response!</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Scan finished</source>
        <translation>Scan finished</translation>
    </message>
    <message>
        <source>Noise Info  ( Ch  </source>
        <translation>Noise Info  ( Ch  </translation>
    </message>
    <message>
        <source>sleep,wait...</source>
        <translation>sleep,wait...</translation>
    </message>
    <message>
        <source>Wake_up,wait...</source>
        <translation>Wake_up,wait...</translation>
    </message>
    <message>
        <source>Wake_up,stop!</source>
        <translation>Wake_up,stop!</translation>
    </message>
    <message>
        <source>Can't find .dot2</source>
        <translation>Can't find .dot2</translation>
    </message>
    <message>
        <source>Can't find manufactor file,failed!</source>
        <translation>Can't find manufactor file,failed!</translation>
    </message>
    <message>
        <source>Change to %1?</source>
        <translation>Change to %1?</translation>
    </message>
    <message>
        <source>Choose a folder of the USB disk!</source>
        <translation>Choose a folder of the USB disk!</translation>
    </message>
    <message>
        <source>Clean scene success</source>
        <translation>Clean scene success</translation>
    </message>
    <message>
        <source>Clean scene?</source>
        <translation>Clean scene?</translation>
    </message>
    <message>
        <source>Copy %1 complete</source>
        <translation>Copy %1 complete</translation>
    </message>
    <message>
        <source>Copy %1 fail</source>
        <translation>Copy %1 fail</translation>
    </message>
    <message>
        <source>Copy %1 failed</source>
        <translation>Copy %1 failed</translation>
    </message>
    <message>
        <source>Copy all complete!</source>
        <translation>Copy all complete!</translation>
    </message>
    <message>
        <source>Copy failed,try again</source>
        <translation>Copy failed,try again</translation>
    </message>
    <message>
        <source>Copy updata file fail</source>
        <translation>Copy updata file fail</translation>
    </message>
    <message>
        <source>Dns first error!</source>
        <translation>Dns first error!</translation>
    </message>
    <message>
        <source>Dot file not support!</source>
        <translation>Dot file not support!</translation>
    </message>
    <message>
        <source>Factory reset?</source>
        <translation>Factory reset?</translation>
    </message>
    <message>
        <source>File name wrong.</source>
        <translation>File name wrong.</translation>
    </message>
    <message>
        <source>Local IP error!</source>
        <translation>Local IP error!</translation>
    </message>
    <message>
        <source>Local gateway error!</source>
        <translation>Local gateway error!</translation>
    </message>
    <message>
        <source>Local netmask error!</source>
        <translation>Local netmask error!</translation>
    </message>
    <message>
        <source>Missing file!</source>
        <translation>Missing file!</translation>
    </message>
    <message>
        <source>Network modified successfully</source>
        <translation>Network modified successfully</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>No file selected!</translation>
    </message>
    <message>
        <source>No update file</source>
        <translation>No update file</translation>
    </message>
    <message>
        <source>No usb disk!</source>
        <translation>No usb disk!</translation>
    </message>
    <message>
        <source>Recovery failed!</source>
        <translation>Recovery failed!</translation>
    </message>
    <message>
        <source>Recovery success</source>
        <translation>Recovery success</translation>
    </message>
    <message>
        <source>Rndis ip error!</source>
        <translation>Rndis ip error!</translation>
    </message>
    <message>
        <source>Rndis netmask error!</source>
        <translation>Rndis netmask error!</translation>
    </message>
    <message>
        <source>Scene file not support!</source>
        <translation>Scene file not support!</translation>
    </message>
    <message>
        <source>Server ip error!</source>
        <translation>Server ip error!</translation>
    </message>
    <message>
        <source>Server port error![5000~65535]</source>
        <translation>Server port error![5000~65535]</translation>
    </message>
    <message>
        <source>No such date and time: %1</source>
        <translation>No such date and time: %1</translation>
    </message>
    <message>
        <source>The clock takes the years %1 to %2</source>
        <translation>The clock takes the years %1 to %2</translation>
    </message>
    <message>
        <source>Something wrong in updata file</source>
        <translation>Something wrong in updata file</translation>
    </message>
    <message>
        <source>Starting copy,please wait.</source>
        <translation>Starting copy,please wait.</translation>
    </message>
    <message>
        <source>Starting update,please wait.</source>
        <translation>Starting update,please wait.</translation>
    </message>
    <message>
        <source>USB disk is busy! Try again later.</source>
        <translation>USB disk is busy! Try again later.</translation>
    </message>
    <message>
        <source>USB in</source>
        <translation>USB in</translation>
    </message>
    <message>
        <source>USB out</source>
        <translation>USB out</translation>
    </message>
    <message>
        <source>USB save pull out</source>
        <translation>USB save pull out</translation>
    </message>
    <message>
        <source>Update complete, reboot?</source>
        <translation>Update complete, reboot?</translation>
    </message>
    <message>
        <source>Update file not signed</source>
        <translation>Update file not signed</translation>
    </message>
    <message>
        <source>calibrate and reboot?</source>
        <translation>calibrate and reboot?</translation>
    </message>
    <message>
        <source>open path</source>
        <translation>open path</translation>
    </message>
    <message>
        <source>reboot?</source>
        <translation>reboot?</translation>
    </message>
    <message>
        <source>Fire not completed!</source>
        <translation>Fire not completed!</translation>
    </message>
    <message>
        <source>Manual fire scene file error!</source>
        <translation>Manual fire scene file error!</translation>
    </message>
    <message>
        <source>Write manual fire scene file success.</source>
        <translation>Write manual fire scene file success.</translation>
    </message>
    <message>
        <source>Write manual fire scene file error!</source>
        <translation>Write manual fire scene file error!</translation>
    </message>
    <message>
        <source>Queue_Done</source>
        <translation>Queue_Done</translation>
    </message>
    <message>
        <source>Interval time must be a multiple of 10 </source>
        <translation>Interval time must be a multiple of 10 </translation>
    </message>
    <message>
        <source>Addr range:[00,FF]</source>
        <translation>Addr range:[00,FF]</translation>
    </message>
    <message>
        <source>Point range:[0,%1]</source>
        <translation>Point range:[0,%1]</translation>
    </message>
    <message>
        <source>Effect must be %1</source>
        <translation>Effect must be %1</translation>
    </message>
    <message>
        <source>Interval time range:[10,10000]ms</source>
        <translation>Interval time range:[10,10000]ms</translation>
    </message>
    <message>
        <source>Rows left out: %1</source>
        <translation>Rows left out: %1</translation>
    </message>
    <message>
        <source>Failed,Max row is %1</source>
        <translation>Failed,Max row is %1</translation>
    </message>
    <message>
        <source>No scene selected</source>
        <translation>No scene selected</translation>
    </message>
    <message>
        <source>Which row you want insert?</source>
        <translation>Which row you want insert?</translation>
    </message>
    <message>
        <source>Insert into group?</source>
        <translation>Insert into group?</translation>
    </message>
    <message>
        <source>Which row you want delete?</source>
        <translation>Which row you want delete?</translation>
    </message>
    <message>
        <source>Delete row %1?</source>
        <translation>Delete row %1?</translation>
    </message>
    <message>
        <source>Delete all?</source>
        <translation>Delete all?</translation>
    </message>
    <message>
        <source>Nothing to do</source>
        <translation>Nothing to do</translation>
    </message>
    <message>
        <source>Press Ready and Fire together to fire test</source>
        <translation>Press Ready and Fire together to fire test</translation>
    </message>
    <message>
        <source>Release key,Press again</source>
        <translation>Release key,Press again</translation>
    </message>
    <message>
        <source>Select Even</source>
        <translation>Select Even</translation>
    </message>
    <message>
        <source>Select Odd</source>
        <translation>Select Odd</translation>
    </message>
    <message>
        <source>Select Same</source>
        <translation>Select Same</translation>
    </message>
    <message>
        <source>Clear Select</source>
        <translation>Clear Select</translation>
    </message>
    <message>
        <source>Add Device</source>
        <translation>Add Device</translation>
    </message>
    <message>
        <source>Delete Device</source>
        <translation>Delete Device</translation>
    </message>
    <message>
        <source>新建行</source>
        <translation>New Row</translation>
    </message>
    <message>
        <source>新建列</source>
        <translation>New Column</translation>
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
        <translation>Page+</translation>
    </message>
    <message>
        <source>Delete Cue</source>
        <translation>Delete Cue</translation>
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
        <translation>Page-</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>Device List</translation>
    </message>
    <message>
        <source>Cue List</source>
        <translation>Cue List</translation>
    </message>
    <message>
        <source>Key1</source>
        <translation>Key1</translation>
    </message>
    <message>
        <source>Key2</source>
        <translation>Key2</translation>
    </message>
    <message>
        <source>Key3</source>
        <translation>Key3</translation>
    </message>
    <message>
        <source>Key4</source>
        <translation>Key4</translation>
    </message>
    <message>
        <source>Key5</source>
        <translation>Key5</translation>
    </message>
    <message>
        <source>Key6</source>
        <translation>Key6</translation>
    </message>
    <message>
        <source>Key7</source>
        <translation>Key7</translation>
    </message>
    <message>
        <source>Key8</source>
        <translation>Key8</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Device No. 0</source>
        <translation>Device No. 0</translation>
    </message>
    <message>
        <source>1~8</source>
        <translation>1~8</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source> CUE setting</source>
        <translation> CUE setting</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Duration(s)</source>
        <translation>Duration(s)</translation>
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
        <translation>Trigger Delay(s)</translation>
    </message>
    <message>
        <source>0.10</source>
        <translation>0.10</translation>
    </message>
    <message>
        <source>Repeat Period(s)</source>
        <translation>Repeat Period(s)</translation>
    </message>
    <message>
        <source>Repeat Counts</source>
        <translation>Repeat Counts</translation>
    </message>
    <message>
        <source>CUE Group
Repeat Counts</source>
        <translation>CUE Group
Repeat Counts</translation>
    </message>
    <message>
        <source> Value</source>
        <translation> Value</translation>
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
        <translation>To Pyro</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>SafeChannel</source>
        <translation>SafeChannel</translation>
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
        <translation>Create</translation>
    </message>
    <message>
        <source>Device option</source>
        <translation>Device option</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Edit device</source>
        <translation>Edit device</translation>
    </message>
    <message>
        <source>ProductName *</source>
        <translation>ProductName *</translation>
    </message>
    <message>
        <source>manufacturer</source>
        <translation>manufacturer</translation>
    </message>
    <message>
        <source>Number of DMX channels *</source>
        <translation>Number of DMX channels *</translation>
    </message>
    <message>
        <source>Effect Option</source>
        <translation>Effect Option</translation>
    </message>
    <message>
        <source>Edit Effect</source>
        <translation>Edit Effect</translation>
    </message>
    <message>
        <source>Effect Name *</source>
        <translation>Effect Name *</translation>
    </message>
    <message>
        <source>Start dmx address</source>
        <translation>Start dmx address</translation>
    </message>
    <message>
        <source>Device count</source>
        <translation>Device count</translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation>AUTO</translation>
    </message>
    <message>
        <source>SafeChannel setting</source>
        <translation>SafeChannel setting</translation>
    </message>
    <message>
        <source>Effect description</source>
        <translation>Effect description</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>TCP reboot system.</source>
        <translation>TCP reboot system.</translation>
    </message>
    <message>
        <source>TCP updata file.</source>
        <translation>TCP updata file.</translation>
    </message>
    <message>
        <source>TCP updata program,restart later.</source>
        <translation>TCP updata program,restart later.</translation>
    </message>
    <message>
        <source>No valid program file, not installed!</source>
        <translation>No valid program file, not installed!</translation>
    </message>
    <message>
        <source>Open Auto Fire first!</source>
        <translation>Open Auto Fire first!</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>Not ready</translation>
    </message>
    <message>
        <source>Volume:[0,100]</source>
        <translation>Volume:[0,100]</translation>
    </message>
    <message>
        <source>TCP change volume to %1%</source>
        <translation>TCP change volume to %1%</translation>
    </message>
    <message>
        <source>Unsupported directive!</source>
        <translation>Unsupported directive!</translation>
    </message>
    <message>
        <source>TCP server start faild!</source>
        <translation>TCP server start faild!</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>Connect broken!</source>
        <translation>Connect broken!</translation>
    </message>
    <message>
        <source>Scene save failed!</source>
        <translation>Scene save failed!</translation>
    </message>
    <message>
        <source>Library save failed!</source>
        <translation>Library save failed!</translation>
    </message>
    <message>
        <source>Picture save failed!</source>
        <translation>Picture save failed!</translation>
    </message>
    <message>
        <source>Lib KORVAL can not be edited.</source>
        <translation>Lib KORVAL can not be edited.</translation>
    </message>
    <message>
        <source>No device selected.</source>
        <translation>No device selected.</translation>
    </message>
    <message>
        <source>Number of channels range: [1,</source>
        <translation>Number of channels range: [1,</translation>
    </message>
    <message>
        <source>QInputDialog</source>
        <translation>QInputDialog</translation>
    </message>
    <message>
        <source>Number of channels :</source>
        <translation>Number of channels :</translation>
    </message>
    <message>
        <source>new_device_</source>
        <translation>new_device_</translation>
    </message>
    <message>
        <source>new_effect_1</source>
        <translation>new_effect_1</translation>
    </message>
    <message>
        <source>new_effect_</source>
        <translation>new_effect_</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Nothing changed</source>
        <translation>Nothing changed</translation>
    </message>
    <message>
        <source>The effect is created successfully. Please edit the value now.</source>
        <translation>The effect is created successfully. Please edit the value now.</translation>
    </message>
    <message>
        <source>No effect selected.</source>
        <translation>No effect selected.</translation>
    </message>
    <message>
        <source>The last effect can't be deleted.
Modify it or delete this device.</source>
        <translation>The last effect can't be deleted.
Modify it or delete this device.</translation>
    </message>
    <message>
        <source>This effect used in some cue,delete it?</source>
        <translation>This effect used in some cue,delete it?</translation>
    </message>
    <message>
        <source>This device safe channel range:[1, </source>
        <translation>This device safe channel range:[1, </translation>
    </message>
    <message>
        <source>no effect!</source>
        <translation>no effect!</translation>
    </message>
    <message>
        <source>Error: start addr range : [1,512]</source>
        <translation>Error: start addr range : [1,512]</translation>
    </message>
    <message>
        <source>Error: device count</source>
        <translation>Error: device count</translation>
    </message>
    <message>
        <source>Error: dev count range : [1,%1]</source>
        <translation>Error: dev count range : [1,%1]</translation>
    </message>
    <message>
        <source>Error: start_addr + dev_count &gt; 512</source>
        <translation>Error: start_addr + dev_count &gt; 512</translation>
    </message>
    <message>
        <source>Address error!</source>
        <translation>Address error!</translation>
    </message>
    <message>
        <source>Added successfully!</source>
        <translation>Added successfully!</translation>
    </message>
    <message>
        <source>Need a benchmark</source>
        <translation>Need a benchmark</translation>
    </message>
    <message>
        <source>Save nothing!</source>
        <translation>Save nothing!</translation>
    </message>
    <message>
        <source>Timing error!</source>
        <translation>Timing error!</translation>
    </message>
    <message>
        <source>Selected device NULL!</source>
        <translation>Selected device NULL!</translation>
    </message>
    <message>
        <source>Different devices!</source>
        <translation>Different devices!</translation>
    </message>
    <message>
        <source>Device running,can&apos;t delete!</source>
        <translation>Device running,can&apos;t delete!</translation>
    </message>
    <message>
        <source>Which device you want delete?</source>
        <translation>Which device you want delete?</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>delete_all?</source>
        <translation>delete_all?</translation>
    </message>
    <message>
        <source>Delete success!</source>
        <translation>Delete success!</translation>
    </message>
    <message>
        <source>Delete all dev and cue success!</source>
        <translation>Delete all dev and cue success!</translation>
    </message>
    <message>
        <source>Which cue you want delete?</source>
        <translation>Which cue you want delete?</translation>
    </message>
    <message>
        <source>Delete cue success!</source>
        <translation>Delete cue success!</translation>
    </message>
    <message>
        <source>Select CUE first!</source>
        <translation>Select CUE first!</translation>
    </message>
    <message>
        <source>No cue selected</source>
        <translation>No cue selected</translation>
    </message>
    <message>
        <source>infinite</source>
        <translation>infinite</translation>
    </message>
    <message>
        <source>No device!</source>
        <translation>No device!</translation>
    </message>
    <message>
        <source>Choose the right effect!</source>
        <translation>Choose the right effect!</translation>
    </message>
</context>
<context>
    <name>screensaver</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>emergency_stop2</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>PANIC !</source>
        <translation>PANIC !</translation>
    </message>
</context>
<context>
    <name>SoftKeyBoard</name>
    <message>
        <source>Input Panel</source>
        <translation>Input Panel</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>CapLock</source>
        <translation>CapLock</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>En/Ch</source>
        <translation>En/Ch</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm</name>
    <message>
        <source>Input Panel</source>
        <translation>Input Panel</translation>
    </message>
    <message>
        <source>back</source>
        <translation>back</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm_hex</name>
    <message>
        <source>Input Panel</source>
        <translation>Input Panel</translation>
    </message>
    <message>
        <source>back</source>
        <translation>back</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>MyInputPanelForm_dir</name>
    <message>
        <source>Input Panel</source>
        <translation>Input Panel</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
</context>
<context>
    <name>my_icon</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>backspace</translation>
    </message>
    <message>
        <source>clean</source>
        <translation>clean</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Back
ground</source>
        <translation>Back
ground</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Font size</translation>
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
        <translation>Dialog</translation>
    </message>
    <message>
        <source>name</source>
        <translation>name</translation>
    </message>
    <message>
        <source>enable</source>
        <translation>enable</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>All On</source>
        <translation>All On</translation>
    </message>
    <message>
        <source>All Off</source>
        <translation>All Off</translation>
    </message>
</context>
<context>
    <name>dev_ready</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>All On</source>
        <translation>All On</translation>
    </message>
    <message>
        <source>All Off</source>
        <translation>All Off</translation>
    </message>
</context>
<context>
    <name>custom_effect</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>device</source>
        <translation>device</translation>
    </message>
    <message>
        <source>effect</source>
        <translation>effect</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SimulatedBoardMark</name>
    <message>
        <source>Simulated board</source>
        <translation>Simulated board</translation>
    </message>
</context>
</TS>
