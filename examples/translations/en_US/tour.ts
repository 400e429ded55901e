<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Tour</name>
    <message>
        <source>Welcome to Crux</source>
        <translation>Welcome to Crux!</translation>
    </message>
</context>
</TS>
