<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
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
</context>
</TS>
