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
        <source>Stays Still</source>
        <translation>動かない</translation>
    </message>
    <message>
        <source>Closes In Every 2 Seconds</source>
        <translation>ちょっぴり動く</translation>
    </message>
    <message>
        <source>Closes In Every Second</source>
        <translation>迫り来る</translation>
    </message>
    <message>
        <source>Volume of Tune and Effects</source>
        <translation>音の大きさ</translation>
    </message>
    <message>
        <source>Help: How to Play</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>聞き方</translation>
    </message>
    <message>
        <source>Both Ears</source>
        <translation>両耳</translation>
    </message>
    <message>
        <source>One Ear</source>
        <translation>片耳</translation>
    </message>
</context>
<context>
    <name>GameMessage</name>
    <message>
        <source>Press F5 to start a game.</source>
        <translation>F5 キーでゲームを開始します。</translation>
    </message>
    <message>
        <source>Miss: Zumo is not straight ahead.</source>
        <translation>死ねズモ</translation>
    </message>
    <message>
        <source>Hit: you win! F5 plays again.</source>
        <translation>Congratulations! Please try again.</translation>
    </message>
    <message>
        <source>Caught: you lose! F5 plays again.</source>
        <translation>You Lose. Please try again.</translation>
    </message>
    <message>
        <source>No shot: hold Ctrl 2 to 4 seconds.</source>
        <translation>チャージが必要です。コントロールキーを押し続けてください。</translation>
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
        <source>Hear Zumo&apos;s side</source>
        <translation>ズモの位置による聞こえ方</translation>
    </message>
    <message>
        <source>Hear Zumo&apos;s distance</source>
        <translation>ズモとの距離による音の聞こえ方</translation>
    </message>
    <message>
        <source>Try the charged shot</source>
        <translation>弾はちゃんと撃てるかな？</translation>
    </message>
    <message>
        <source>Keys and the detector</source>
        <translation>基本操作。矢印を押してください。</translation>
    </message>
    <message>
        <source>The nearer Zumo is, the faster the tune plays. It is fastest when Zumo is one step away. Press Tab to reach the distance slider. The Right arrow brings Zumo nearer, the Left arrow takes it further away.</source>
        <translation>左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。</translation>
    </message>
    <message>
        <source>Win, lose, coordinates</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Zumo hides on a grid around you, unseen. The tune is your Zumo detector. Press F5 to start a game, and again after a win or a loss. The Left and Right arrows turn you a quarter turn. Up steps one cell forward; the grid wraps, so a Zumo behind you comes round again in front. Space shoots. Tab moves to the Next and Back buttons; Space presses them.</source>
        <translation>今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。</translation>
    </message>
    <message>
        <source>With Charged Shot on in the Options menu, Space does not shoot: hold Ctrl for more than two seconds and less than four, then let go. Try it here now. If the shot worked, you hear a shout and the title says Take that, Zumo. If not, it says No shot.</source>
        <translation>オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。</translation>
    </message>
    <message>
        <source>A shot wins only when Zumo is on the cell straight ahead. You lose if you step onto Zumo or Zumo reaches you. With Show Coordinates on, the status bar gives X and Y: a minus X is to your left, a minus Y ahead; with no minus, right and behind; 0 is in line with you. Orca reads the status bar with Insert and keypad Enter twice. This is the last page.</source>
        <translation>後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。</translation>
    </message>
    <message>
        <source>One ear or one speaker? In the game choose Options, Listening, One Ear.</source>
        <translation>いまは左右の音のかたよりで向きが分かります。片耳やスピーカー一つで聞くときは、ゲームのオプションの「聞き方」で「片耳」を選んで下さい。</translation>
    </message>
    <message>
        <source>The tune moves toward the ear on Zumo&apos;s side: louder in your left ear means Zumo is to your left. A centred tune means Zumo is straight ahead or straight behind. Press Tab to reach the side slider; the Left and Right arrows move Zumo.</source>
        <translation>左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。</translation>
    </message>
    <message>
        <source>One Ear is on, so instead both ears hear the same: a lower pitch is left, a higher pitch right, the tune&apos;s own pitch ahead or behind.</source>
        <translation>いまは「片耳」です。両耳に同じ音が聞こえ、音の高さで向きが分かります。ズモが左なら低く、右なら高く、正面か真後ろなら元の高さです。</translation>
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
        <source>Take that, Zumo!</source>
        <translation>死ねズモ！</translation>
    </message>
    <message>
        <source>How to Play ZumoBuster</source>
        <translation>ズモ抹殺の手引き</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次に</translation>
    </message>
    <message>
        <source>Side slider: the arrows move Zumo left or right</source>
        <translation>ズモの左右の位置</translation>
    </message>
    <message>
        <source>Distance slider: Right brings Zumo nearer, Left further</source>
        <translation>ズモとの距離</translation>
    </message>
    <message>
        <source>Tune playing</source>
        <translation>演奏中</translation>
    </message>
    <message>
        <source>Tune stopped</source>
        <translation>停止中</translation>
    </message>
    <message>
        <source>Play the tune</source>
        <translation>再生</translation>
    </message>
    <message>
        <source>Stop the tune</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No shot: 2 to 4 seconds</source>
        <translation>発射されず：二秒以上四秒以下押してください</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>The tune &quot;%1&quot; is not a MIDI file.</source>
        <translation>曲「%1」は MIDI ファイルではありません。</translation>
    </message>
    <message>
        <source>The tune &quot;%1&quot; cannot be played: %2.</source>
        <translation>曲「%1」は再生できません：%2。</translation>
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
    <message>
        <source>The tune &quot;%1&quot; was found neither in the working directory nor in the program&apos;s data folder (the folder share, then zumobuster, next to the program&apos;s own folder).</source>
        <translation>曲「%1」は作業フォルダにもプログラムのデータフォルダ（プログラムの隣の ../share/zumobuster）にも見つかりません。</translation>
    </message>
    <message>
        <source>The tune &quot;%1&quot; cannot be played: it is larger than %2 megabytes.</source>
        <translation>曲「%1」は再生できません：%2 MB を超えています。</translation>
    </message>
    <message>
        <source>The balance %1 is not between minus 10000 and 10000.</source>
        <translation>バランス %1 は -10000..10000 の範囲外です。</translation>
    </message>
    <message>
        <source>The rate %1 is not between 0.01 and 100.</source>
        <translation>再生速度 %1 は 0.01..100 の範囲外です。</translation>
    </message>
    <message>
        <source>the synthesiser cannot read it</source>
        <translation>シンセサイザーが読み込めません</translation>
    </message>
    <message>
        <source>it lasts no time</source>
        <translation>長さがありません</translation>
    </message>
    <message>
        <source>%1 is too old: it has no function %2. Install version %3 or later of the Debian package %4.</source>
        <translation>%1が古すぎます（関数 %2 がありません）。Debian パッケージ %4 のバージョン %3 以降をインストールしてください。</translation>
    </message>
    <message>
        <source>ALSA&apos;s library</source>
        <translation>ALSA のライブラリ</translation>
    </message>
</context>
</TS>
