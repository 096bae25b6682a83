' Drops the first second of a sound, adds half a second of silence in its place and saves the result.
' Usage: cscript trim.vbs <input> <output.wav or output.mp3>
' On 64-bit Windows, use the 32-bit cscript in the SysWOW64 folder.
Option Explicit

Sub Check(what, result)
    If result <> 0 Then
        WScript.Echo what & " answered " & result
        WScript.Quit 1
    End If
End Sub

Dim audio
Set audio = CreateObject("TESSARON.TessaronCtrl.1")
Check "OpenFile", audio.OpenFile(WScript.Arguments.Item(0))
Check "Delete", audio.Delete(0, 1000)
Check "InsertSilence", audio.InsertSilence(0, 500)
Check "SaveFile", audio.SaveFile(WScript.Arguments.Item(1))
WScript.Echo "Saved " & audio.AudioLength & " seconds"
