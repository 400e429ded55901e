<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Every text of the tool in a language whose words run long, a little longer still than a
     translator would write them: so that each card must find room for more lines than in English, and
     a button for a second line. -->
<TS version="2.1" language="de_DE">
<context>
    <name>KSwitchAllInOneDlg</name>
    <message><source>Switch window manage mode</source><translation>Verwaltung der Programmfenster umstellen</translation></message>
    <message><source>All-in-One Mode</source><translation>Alles-in-einem-Fenster-Modus</translation></message>
    <message><source>default</source><translation>Voreinstellung</translation></message>
    <message><source>Support multi-window multi-label depart or group by free</source><translation>Unterstützt mehrere Fenster mit mehreren Registerkarten, die sich jederzeit frei voneinander trennen oder zu Gruppen zusammenfassen lassen</translation></message>
    <message><source>Multi-Module Mode</source><translation>Mehrmodulmodus</translation></message>
    <message><source>Organize file label in different window filter by file type</source><translation>Ordnet die Registerkarten der geöffneten Dateien nach ihrem Dateityp getrennt in verschiedenen Fenstern an</translation></message>
    <message><source>OK</source><translation>Übernehmen</translation></message>
    <message><source>Doing this requires to restart ZIL, Please close all files in advance in case of data lose.</source><translation>Dazu muss ZIL neu gestartet werden. Bitte speichern und schließen Sie vorher alle geöffneten Dateien in sämtlichen Fenstern, damit weder Ihre Daten noch Ihre Änderungen verloren gehen.</translation></message>
    <message><source>Switching ZIL 2019 to %1</source><translation>ZIL 2019 wird umgestellt auf den %1</translation></message>
    <message><source>Switching, please wait...</source><translation>Die Umstellung läuft, bitte warten Sie einen Augenblick...</translation></message>
    <message><source>Do not close your computer before switching finish</source><translation>Schalten Sie den Computer nicht aus, bevor die Umstellung vollständig abgeschlossen ist, sonst können Einstellungen verloren gehen</translation></message>
    <message><source>Successful switch to </source><translation>Die Umstellung war erfolgreich. Jetzt eingestellt ist der </translation></message>
    <message><source>Start ZIL</source><translation>ZIL jetzt wieder starten</translation></message>
    <message><source>Switching to Classic Interface</source><translation>Umstellung auf die klassische Benutzeroberfläche</translation></message>
    <message><source>Traditional Mode</source><translation>Klassische-Benutzeroberfläche-Modus</translation></message>
</context>
<context>
    <name>KSwitchToClassicInterfaceDlg</name>
    <message><source>Switch to Classic Interface</source><translation>Zur klassischen Benutzeroberfläche wechseln</translation></message>
    <message><source>In Classic interface, files opened by Writer, Spreadsheet, and Presentation will be shown in different windows rather than sharing one window.</source><translation>In der klassischen Benutzeroberfläche werden die Dateien, die Sie mit der Textverarbeitung, der Tabellenkalkulation oder der Präsentation öffnen, jeweils in einem eigenen Fenster angezeigt, statt sich ein gemeinsames Fenster zu teilen.</translation></message>
    <message><source>This operation request restart ZIL, Please close all the file in advance in case data lose</source><translation>Dazu muss ZIL neu gestartet werden. Bitte schließen Sie vorher alle geöffneten Dateien, damit keine Daten verloren gehen.</translation></message>
    <message><source>OK</source><translation>Übernehmen
und neu starten</translation></message>
</context>
<context>
    <name>KProcessExistsAlertDlg</name>
    <message><source>Restart ZIL to see changes</source><translation>ZIL neu starten, damit die Änderungen wirksam werden</translation></message>
    <message><source>The settings you have changed require restarting ZIL to take effect. Click OK to apply changes and close this window, or click Cancel to undo the changes.</source><translation>Die geänderten Einstellungen werden erst nach einem Neustart von ZIL wirksam. Klicken Sie auf „Übernehmen“, um die Änderungen anzuwenden und dieses Fenster zu schließen, oder auf „Abbrechen“, um die Änderungen rückgängig zu machen.</translation></message>
    <message><source>OK</source><translation>Übernehmen
und neu starten</translation></message>
    <message><source>Cancel</source><translation>Abbrechen</translation></message>
</context>
<context>
    <name>KPrintWarningDlg</name>
    <message><source>Restart ZIL to see changes</source><translation>ZIL neu starten, damit die Änderungen wirksam werden</translation></message>
    <message><source>Warning</source><translation>Achtung: Druckgrenze erreicht</translation></message>
    <message><source>The maximum number of printed files is 15</source><translation>Es können höchstens 15 Dateien auf einmal gedruckt werden. Bitte verteilen Sie die übrigen Dateien auf mehrere Druckaufträge.</translation></message>
    <message><source>OK</source><translation>Verstanden</translation></message>
</context>
</TS>
