<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Tour</name>
    <message>
        <source>Welcome to Crux</source>
        <translation>Willkommen bei Crux</translation>
    </message>
</context>
</TS>
