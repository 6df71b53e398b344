// The guide's five pages: what showing each page changes, as constant data.
#include "guide/PageTable.h"

namespace guide {

// Page 1 and 2 start the thumb at the place of the centre balance and of the tune's own rate.
const std::array<Page, kPageCount> kPages = {{
    {false, std::nullopt, "基本操作。矢印を押してください。",
     "今回ズモが逃げ込んだのは視覚が役に立たない世界。頼りになるのはエゴイスト除去委員会備品ズモ探知機だけ。音によってズモの位置を判断し、ズモを抹殺するゲームです。前進は上で左右は回転、スペースで攻撃。",
     false, std::nullopt, std::nullopt},
    {true, std::nullopt, "ズモの位置による聞こえ方",
     "左のバーを動かしてどのようにズモ探知機が反応するか試して下さい。", true, 8, 4},
    {std::nullopt, std::nullopt, "ズモとの距離による音の聞こえ方",
     "左のバーを動かしてどのようにズモ探知機の音が聞こえるか試して下さい。右に行けば行くほど接近しているということです。",
     true, 7, 2},
    {std::nullopt, true, "弾はちゃんと撃てるかな？",
     "オプションでチャージが必要に設定した場合、攻撃はコントロールキーで行います。コントロールキーを二秒以上四秒以下押し続けた後にキーを離すと攻撃できます。試しにやってみて下さい。「死ねズモ！」と叫べば打てたということです。",
     false, std::nullopt, std::nullopt},
    {std::nullopt, false, "その他",
     "後は簡単。ズモを正面にとらえて攻撃すれば勝ち。ズモに捕まったら負けです。左下の表示はズモの相対位置。参考にして下さい。",
     std::nullopt, std::nullopt, std::nullopt},
}};

}  // namespace guide
