<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>DryRun</name>
    <message>
        <source>%1: skipped, a folder of that name is in the way</source>
        <translation>%1: 同じ名前のフォルダーがあるため、スキップします</translation>
    </message>
    <message>
        <source>%1: not copied, another file of this transfer takes that name</source>
        <translation>%1: この転送の別のファイルと同じ名前になるため、コピーしません</translation>
    </message>
    <message>
        <source>%1: not copied, it is not a regular file</source>
        <translation>%1: 通常のファイルではないため、コピーしません</translation>
    </message>
    <message>
        <source>%1 -&gt; %2 (replaces the file there)</source>
        <translation>%1 -&gt; %2 (既にあるファイルを置き換えます)</translation>
    </message>
    <message>
        <source>%1 -&gt; %2</source>
        <translation>%1 -&gt; %2</translation>
    </message>
    <message>
        <source>%1: skipped, a file of that name is already there</source>
        <translation>%1: 同じ名前のファイルが既にあるため、スキップします</translation>
    </message>
    <message>
        <source>%1: left alone, it is the target file itself</source>
        <translation>%1: 書き込み先のファイルそのものなので、そのままにします</translation>
    </message>
    <message>
        <source>%1: not selected</source>
        <translation>%1: 選択されていません</translation>
    </message>
    <message>
        <source>Would create the folder %1</source>
        <translation>フォルダー %1 を作成します</translation>
    </message>
    <message>
        <source>Would copy into the folder %1</source>
        <translation>フォルダー %1 にコピーします</translation>
    </message>
    <message>
        <source>The source of every file copied would be deleted once its copy is checked on the disk.</source>
        <translation>コピーしたファイルは、ディスク上のコピーを確認したあとで元のファイルを削除します。</translation>
    </message>
    <message>
        <source>%1 files of the card outside its camera folders would stay on it.</source>
        <translation>カメラのフォルダーの外にあるカードのファイル %1 件は、カードに残ります。</translation>
    </message>
</context>
<context>
    <name>ProgramError</name>
    <message>
        <source>Overflow.</source>
        <translation>オーバーフローしました。</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>ファイルが見つかりません。</translation>
    </message>
    <message>
        <source>Device I/O error.</source>
        <translation>デバイス I/O エラーです。</translation>
    </message>
    <message>
        <source>A file of that name already exists.</source>
        <translation>同じ名前のファイルが既に存在します。</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>ディスクの空き容量が不足しています。</translation>
    </message>
    <message>
        <source>Read past the end of the file.</source>
        <translation>ファイルの終わりを越えて読み込もうとしました。</translation>
    </message>
    <message>
        <source>Device unavailable.</source>
        <translation>デバイスが使用できません。</translation>
    </message>
    <message>
        <source>Cannot write (permission denied).</source>
        <translation>書き込みできません (アクセスが拒否されました)。</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>メモリが不足しています。</translation>
    </message>
    <message>
        <source>Path/file access error.</source>
        <translation>パスまたはファイルにアクセスできません。</translation>
    </message>
    <message>
        <source>Path not found.</source>
        <translation>パスが見つかりません。</translation>
    </message>
    <message>
        <source>Invalid property value.</source>
        <translation>プロパティの値が不正です。</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>エラーが発生しました。</translation>
    </message>
    <message>
        <source>%1 (error %2)</source>
        <translation>%1 (エラー %2)</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>not copied, the transfer stopped before it</source>
        <translation>転送が途中で止まったため、コピーしていません</translation>
    </message>
    <message>
        <source>not selected</source>
        <translation>選択されていません</translation>
    </message>
    <message>
        <source>skipped, a file of that name is already there</source>
        <translation>同じ名前のファイルが既にあるため、スキップしました</translation>
    </message>
    <message>
        <source>skipped, a folder of that name is in the way</source>
        <translation>同じ名前のフォルダーがあるため、スキップしました</translation>
    </message>
    <message>
        <source>not copied, another file of this transfer takes that name</source>
        <translation>この転送の別のファイルと同じ名前になるため、コピーしていません</translation>
    </message>
    <message>
        <source>left alone, it is the target file itself</source>
        <translation>書き込み先のファイルそのものなので、そのままにしました</translation>
    </message>
    <message>
        <source>not copied, it is not a regular file</source>
        <translation>通常のファイルではないため、コピーしていません</translation>
    </message>
    <message>
        <source>kept, it changed after it was read</source>
        <translation>読み込んだ後に変更されたため、削除していません</translation>
    </message>
    <message>
        <source>kept, its copy could not be checked</source>
        <translation>コピーを確認できなかったため、削除していません</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失敗しました</translation>
    </message>
    <message>
        <source>%1: copied to %2</source>
        <translation>%1: %2 にコピーしました</translation>
    </message>
    <message>
        <source>%1: deleted, its copy %2 is checked</source>
        <translation>%1: 削除しました (コピー %2 を確認済み)</translation>
    </message>
    <message>
        <source>%1 copied (%2), %3 skipped, %4 kept, %5 deleted in %6 s</source>
        <translation>コピー %1 件 (%2)、スキップ %3 件、残した元ファイル %4 件、削除 %5 件、%6 秒</translation>
    </message>
    <message>
        <source>; %1 stay in SOURCE</source>
        <translation>。読み込み先に %1 件が残っています</translation>
    </message>
    <message>
        <source>; %1 stay on the card (%2)</source>
        <translation>。カードに %1 件が残っています (%2)</translation>
    </message>
    <message>
        <source>%1 not selected</source>
        <translation>選択していないもの %1 件</translation>
    </message>
    <message>
        <source>%1 not copied</source>
        <translation>コピーしていないもの %1 件</translation>
    </message>
    <message>
        <source>%1 copied but kept</source>
        <translation>コピーしたが削除していないもの %1 件</translation>
    </message>
    <message>
        <source>%1 outside the camera folders</source>
        <translation>カメラのフォルダーの外にあるもの %1 件</translation>
    </message>
</context>
<context>
    <name>TerminalProgress</name>
    <message>
        <source>%1 left</source>
        <translation>残り %1</translation>
    </message>
    <message>
        <source>Checking copies before deleting... %1</source>
        <translation>削除の前にコピーを確認しています... %1</translation>
    </message>
</context>
<context>
    <name>TransferCommand</name>
    <message>
        <source>print a line for every file as it is handled, and a summary at the end</source>
        <translation>ファイルごとに処理の結果を 1 行ずつ表示し、最後に集計を表示します</translation>
    </message>
    <message>
        <source>append what became of every file to FILE, one JSON object a line</source>
        <translation>ファイルごとの結果を FILE に追記します (1 行に 1 つの JSON オブジェクト)</translation>
    </message>
    <message>
        <source>sub-folder NAME inside DESTINATION</source>
        <translation>DESTINATION の中のサブフォルダー NAME にコピーする</translation>
    </message>
    <message>
        <source>create a new numbered sub-folder NAME(1), NAME(2)...</source>
        <translation>番号付きのサブフォルダー NAME(1)、NAME(2)... を新しく作成する</translation>
    </message>
    <message>
        <source>give the copies numbered names</source>
        <translation>コピーに番号付きの名前を付ける</translation>
    </message>
    <message>
        <source>numbered-name pattern, &quot;#&quot; for digits (default ###)</source>
        <translation>番号付きの名前のパターン。「#」が数字になる (既定値 ###)</translation>
    </message>
    <message>
        <source>replace files of the same name (otherwise they are skipped)</source>
        <translation>同じ名前のファイルを上書きする (指定しなければスキップする)</translation>
    </message>
    <message>
        <source>upper-case names (otherwise lower case)</source>
        <translation>名前を大文字にする (指定しなければ小文字)</translation>
    </message>
    <message>
        <source>start from preset slot N (1, 2 or 3) of the window program</source>
        <translation>ウィンドウ版の設定 N (1、2、3) から始める</translation>
    </message>
    <message>
        <source>start from the preset in FILE</source>
        <translation>FILE の設定から始める</translation>
    </message>
    <message>
        <source>write nothing; print the folder that would be made and, for every file, its target name or why it would be skipped</source>
        <translation>何も書き込まず、作成するフォルダーと、ファイルごとのコピー先の名前またはスキップする理由を表示する</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>このヘルプを表示して終了する</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>バージョンを表示して終了する</translation>
    </message>
    <message>
        <source>Try &apos;pakuro-transfer --help&apos; for more information.</source>
        <translation>詳しくは &apos;pakuro-transfer --help&apos; を実行してください。</translation>
    </message>
    <message>
        <source>Only the files directly inside SOURCE are read; its sub-folders are not. A camera card
(SOURCE holding DCIM, or its DCIM folder) is read whole instead: the files of every
camera folder DCIM/100XXXXX and of the video folders PRIVATE/M4ROOT/CLIP,
PRIVATE/AVCHD/BDMV/STREAM and MP_ROOT/100XXXXX.

Exit status:
  0  the transfer ran to its end (also when there was nothing to copy)
  1  the transfer failed; the message gives the error number, the path and the reason
  2  the command line was wrong; nothing was done
  3  --delete was given and some selected sources are still in SOURCE
</source>
        <translation>読み込むのは SOURCE の直下のファイルだけで、サブフォルダーの中は読みません。ただし
カメラのカード (DCIM を持つ SOURCE、またはその DCIM フォルダー) は丸ごと読みます: すべての
カメラのフォルダー DCIM/100XXXXX と、動画のフォルダー PRIVATE/M4ROOT/CLIP、
PRIVATE/AVCHD/BDMV/STREAM、MP_ROOT/100XXXXX のファイルです。

終了ステータス:
  0  転送が最後まで終わった (コピーするものがなかった場合も含む)
  1  転送に失敗した (メッセージにエラー番号、パス、理由を表示)
  2  コマンドラインが正しくない (何もしていない)
  3  --delete を指定したが、選択した元のファイルの一部が SOURCE に残っている
</translation>
    </message>
    <message>
        <source>--preset and --preset-file cannot be used together</source>
        <translation>--preset と --preset-file は同時に指定できません</translation>
    </message>
    <message>
        <source>--preset takes 1, 2 or 3</source>
        <translation>--preset には 1、2、3 のいずれかを指定してください</translation>
    </message>
    <message>
        <source>folder to copy every file from</source>
        <translation>ファイルをコピーする元のフォルダー</translation>
    </message>
    <message>
        <source>folder to copy into</source>
        <translation>コピー先のフォルダー</translation>
    </message>
    <message>
        <source>give SOURCE and DESTINATION</source>
        <translation>SOURCE と DESTINATION を指定してください</translation>
    </message>
    <message>
        <source>move instead of copy: delete each source once its copy is verified on disk</source>
        <translation>コピーではなく移動する: ディスク上のコピーを確認したあとで元のファイルを削除する</translation>
    </message>
    <message>
        <source>Did you mean --%1?</source>
        <translation>--%1 のことですか？</translation>
    </message>
    <message>
        <source>Copies the files of SOURCE (a camera card or any folder) into DESTINATION in one step;
SOURCE keeps them. With --delete they are moved instead: each file is deleted from
SOURCE once its copy has been read back from the disk and found whole.
With --preset or --preset-file, SOURCE and DESTINATION may be left out, and every option
given overrides the preset.</source>
        <translation>SOURCE (カメラのカードや任意のフォルダー) のファイルを DESTINATION に一度でコピーします。
SOURCE のファイルはそのまま残ります。--delete を付けると移動になり、コピーをディスクから
読み直して完全なことを確かめたファイルから順に SOURCE から削除します。
--preset または --preset-file を使うときは SOURCE と DESTINATION を省略でき、
指定したオプションが設定より優先されます。</translation>
    </message>
    <message>
        <source>with --delete, eject the card at the end when no selected file stayed on it</source>
        <translation>--delete と共に指定すると、選択したファイルがカードに残らなかったとき、最後にカードを取り出す</translation>
    </message>
</context>
<context>
    <name>TransferMain</name>
    <message>
        <source>cannot write the log %1: %2</source>
        <translation>ログ %1 に書き込めません: %2</translation>
    </message>
    <message>
        <source>%1 holds no files, only folders, and only the files directly inside SOURCE are read.
Give a sub-folder as SOURCE, for example:
  %2</source>
        <translation>%1 にはファイルがなく、フォルダーだけがあります。読み込むのは SOURCE の直下のファイルだけです。
SOURCE にはサブフォルダーを指定してください。例:
  %2</translation>
    </message>
    <message>
        <source>the card is not ejected: selected files stay on it</source>
        <translation>カードは取り出しません: 選択したファイルがカードに残っています</translation>
    </message>
    <message>
        <source>The card is ejected and can be taken out.</source>
        <translation>カードを取り出しました。抜いてもかまいません。</translation>
    </message>
    <message>
        <source>the card is not ejected: SOURCE is on no removable drive</source>
        <translation>カードは取り出しません: SOURCE は取り外せる装置にありません</translation>
    </message>
    <message>
        <source>the card is not ejected: a program still uses a file on it</source>
        <translation>カードを取り出せません: カードのファイルを使っているプログラムがあります</translation>
    </message>
    <message>
        <source>the card could not be ejected; it stays mounted</source>
        <translation>カードを取り出せませんでした。カードはそのままです</translation>
    </message>
</context>
</TS>
