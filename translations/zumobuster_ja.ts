<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
</context>
<context>
    <name>GameMenu</name>
    <message>
        <source>Game</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>Start Game</source>
        <translation>ゲーム開始</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Zumo Movement</source>
        <translation>ズモの移動</translation>
    </message>
    <message>
        <source>Still</source>
        <translation>動かない</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>ちょっぴり動く</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>迫り来る</translation>
    </message>
    <message>
        <source>Show Coordinates</source>
        <translation>ズモの座標表示</translation>
    </message>
    <message>
        <source>On</source>
        <comment>coordinates</comment>
        <translation>する</translation>
    </message>
    <message>
        <source>Off</source>
        <comment>coordinates</comment>
        <translation>しない</translation>
    </message>
    <message>
        <source>Charged Shot</source>
        <translation>弾のチャージ</translation>
    </message>
    <message>
        <source>Off</source>
        <comment>charged shot</comment>
        <translation>不要</translation>
    </message>
    <message>
        <source>On</source>
        <comment>charged shot</comment>
        <translation>必要</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音の大きさ</translation>
    </message>
    <message>
        <source>Loud</source>
        <translation>大きめ</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Quiet</source>
        <translation>小さめ</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
</context>
<context>
    <name>GameMessage</name>
    <message>
        <source>Take that, Zumo!</source>
        <translation>死ねズモ</translation>
    </message>
    <message>
        <source>You win! Press F5 to play again.</source>
        <translation>Congratulations! Please try again.</translation>
    </message>
    <message>
        <source>You lose! Press F5 to play again.</source>
        <translation>You Lose. Please try again.</translation>
    </message>
</context>
<context>
    <name>GameWindow</name>
    <message>
        <source>ZumoBuster</source>
        <comment>program name</comment>
        <translation>ズモバスター</translation>
    </message>
    <message>
        <source>ZumoBuster</source>
        <comment>window title</comment>
        <translation>ズモバスタ－</translation>
    </message>
</context>
<context>
    <name>GuidePages</name>
    <message>
        <source>Basic controls</source>
        <translation>基本操作。矢印を押してください。</translation>
    </message>
    <message>
        <source>Zumo has fled into a world where eyes are no use. Your only help is the Zumo detector: find Zumo by its sound and bust it. The Up arrow steps forward, Left and Right turn, and Space shoots.</source>
        <translation>今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。</translation>
    </message>
    <message>
        <source>Hear Zumo&apos;s side</source>
        <translation>ズモの位置による聞こえ方</translation>
    </message>
    <message>
        <source>Move the bar on the left to hear how the Zumo detector tells you which side Zumo is on.</source>
        <translation>左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。</translation>
    </message>
    <message>
        <source>Hear Zumo&apos;s distance</source>
        <translation>ズモとの距離による音の聞こえ方</translation>
    </message>
    <message>
        <source>Move the bar on the left to hear how the Zumo detector sounds at each distance. The further right, the nearer Zumo is.</source>
        <translation>左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。</translation>
    </message>
    <message>
        <source>Try the charged shot</source>
        <translation>弾はちゃんと撃てるかな？</translation>
    </message>
    <message>
        <source>When Charged Shot is On in the Options menu, you shoot with Ctrl: hold it down for two to four seconds, then let go. Try it here. If you hear a shout, the shot was fired.</source>
        <translation>オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。</translation>
    </message>
    <message>
        <source>The rest</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>The rest is easy. Face Zumo and shoot to win. If Zumo catches you, you lose. The X and Y at the bottom of the game window say where Zumo is from you. Use them as a hint.</source>
        <translation>後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。</translation>
    </message>
</context>
<context>
    <name>GuideWindow</name>
    <message>
        <source>ZumoHelp</source>
        <comment>program name</comment>
        <translation>ズモバスターヘルプ</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>演奏中</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>停止中</translation>
    </message>
    <message>
        <source>Take that, Zumo!</source>
        <translation>死ねズモ！</translation>
    </message>
    <message>
        <source>Zumo&apos;s side</source>
        <translation>ズモの左右の位置</translation>
    </message>
    <message>
        <source>Distance to Zumo</source>
        <translation>ズモとの距離</translation>
    </message>
    <message>
        <source>How to Play ZumoBuster</source>
        <translation>ズモ抹殺の手引き</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次に</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>The tune &quot;%1&quot; was found neither in the working directory nor in the program&apos;s data folder (../share/zumobuster beside the program).</source>
        <translation>曲「%1」は作業フォルダにもプログラムのデータフォルダ（プログラムの隣の ../share/zumobuster）にも見つかりません。</translation>
    </message>
    <message>
        <source>The tune &quot;%1&quot; cannot be played: it is larger than %2 MB.</source>
        <translation>曲「%1」は再生できません：%2 MB を超えています。</translation>
    </message>
    <message>
        <source>The tune &quot;%1&quot; is not a MIDI file.</source>
        <translation>曲「%1」は MIDI ファイルではありません。</translation>
    </message>
    <message>
        <source>The tune &quot;%1&quot; cannot be played: %2.</source>
        <translation>曲「%1」は再生できません：%2。</translation>
    </message>
    <message>
        <source>The balance %1 is outside -10000..10000.</source>
        <translation>バランス %1 は -10000..10000 の範囲外です。</translation>
    </message>
    <message>
        <source>The rate %1 is outside 0.01..100.</source>
        <translation>再生速度 %1 は 0.01..100 の範囲外です。</translation>
    </message>
    <message>
        <source>No General MIDI SoundFont was found to play the tune. Install the Debian package timgm6mb-soundfont.</source>
        <translation>曲を演奏する General MIDI の SoundFont が見つかりません。Debian パッケージ timgm6mb-soundfont をインストールしてください。</translation>
    </message>
    <message>
        <source>The MIDI synthesiser could not be started.</source>
        <translation>MIDI シンセサイザーを起動できません。</translation>
    </message>
    <message>
        <source>The SoundFont &quot;%1&quot; could not be loaded. Install the Debian package timgm6mb-soundfont.</source>
        <translation>SoundFont「%1」を読み込めません。Debian パッケージ timgm6mb-soundfont をインストールしてください。</translation>
    </message>
    <message>
        <source>%1 could not be loaded (%2). Install the Debian package %3.</source>
        <translation>%1を読み込めません（%2）。Debian パッケージ %3 をインストールしてください。</translation>
    </message>
    <message>
        <source>its time is not counted in ticks a beat</source>
        <translation>時間が一拍あたりのティック数で数えられていません</translation>
    </message>
    <message>
        <source>it has more than %1 events</source>
        <translation>イベントが %1 個を超えています</translation>
    </message>
    <message>
        <source>it has no note</source>
        <translation>音符がありません</translation>
    </message>
    <message>
        <source>it has too many notes at once</source>
        <translation>同時に鳴る音が多すぎます</translation>
    </message>
    <message>
        <source>The MIDI synthesiser</source>
        <translation>MIDI シンセサイザー</translation>
    </message>
    <message>
        <source>The sound server&apos;s library</source>
        <translation>サウンドサーバーのライブラリ</translation>
    </message>
    <message>
        <source>The sound library</source>
        <translation>サウンドライブラリ</translation>
    </message>
</context>
</TS>
