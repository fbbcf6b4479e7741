<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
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
</context>
<context>
    <name>screensaver</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
</TS>
