REM 面取り多重線（選択した線を見て作図）
REM #jww
REM #cd
REM #zw
REM #h1
REM #hc 中心線を範囲選択すると壁を表示します
REM #hr
REM #e
vomurel.exe
vomurel.exe select
