// The 8 x 8 character set of code page 437, drawn here as pictures: each
// block below shows eight glyphs side by side, one picture row per string,
// 'X' a lit pixel. The table is built from the pictures at compile time.
//
// Box-drawing lines sit on fixed tracks so that neighbouring cells join: a
// single line on column 3 (vertical) or row 3 (horizontal), a double line on
// columns 2 and 4 or rows 2 and 4.
#include <string_view>

#include "services/screen.h"

namespace vextron {
namespace {

using Glyphs = std::array<std::array<uint8_t, 8>, 256>;

// This divisor decides which block and which place in it a character code falls on, so it must
// match the number of pictures drawn side by side in kPictures. It is separate from the 8 rows of
// a picture, which BuildGlyphs writes as a plain 8; the two are equal by coincidence of the
// layout. With 8 pictures to a block, the 256 codes fill 32 blocks, and 32 blocks of 8 rows make
// the 256 strings of the array.
constexpr int kGlyphsPerBlock = 8;
// Each picture takes 8 pixels and a separating blank, hence 9 characters, and the last one has no
// blank after it: 8 * 9 - 1 = 71. The pictures start at offsets 0, 9, 18 and so on up to 63, and
// the last pixel of the last picture is at offset 70. BuildGlyphs compares every string with this
// length, so an added or lost character anywhere in a row is noticed there.
constexpr size_t kBlockRowLength = kGlyphsPerBlock * 9 - 1;  // eight pictures, blank-separated

// clang-format off
constexpr std::string_view kPictures[256] = {
    // 00       01       02       03       04       05       06       07
    "........ .XXXXXX. .XXXXXX. .XX.XX.. ...X.... ..XXX... ...X.... ........",
    "........ X......X XXXXXXXX XXXXXXX. ..XXX... ..XXX... ..XXX... ........",
    "........ X.X..X.X XX.XX.XX XXXXXXX. .XXXXX.. XXXXXXX. .XXXXX.. ...XX...",
    "........ X......X XXXXXXXX XXXXXXX. XXXXXXX. XXXXXXX. XXXXXXX. ..XXXX..",
    "........ X.X..X.X XX.XX.XX .XXXXX.. .XXXXX.. XX.X.XX. XXXXXXX. ..XXXX..",
    "........ X..XX..X XXX..XXX ..XXX... ..XXX... ...X.... ...X.... ...XX...",
    "........ X......X XXXXXXXX ...X.... ...X.... ..XXX... ..XXX... ........",
    "........ .XXXXXX. .XXXXXX. ........ ........ ........ ........ ........",
    // 08       09       0A       0B       0C       0D       0E       0F
    "XXXXXXXX ........ XXXXXXXX ....XXXX ..XXXX.. ...XX... .XXXXXXX X..XX..X",
    "XXXXXXXX ..XXXX.. XX....XX ......XX .XX..XX. ...XXX.. .XX...XX .X.XX.X.",
    "XXX..XXX .XX..XX. X..XX..X .....X.X .XX..XX. ...XX.X. .XXXXXXX ..XXXX..",
    "XX....XX .X....X. X.XXXX.X .XXXX... ..XXXX.. ...XX... .XX...XX XXX..XXX",
    "XX....XX .X....X. X.XXXX.X XX..XX.. ...XX... ...XX... .XX..XXX XXX..XXX",
    "XXX..XXX .XX..XX. X..XX..X XX..XX.. .XXXXXX. .XXXX... XXX.XXXX ..XXXX..",
    "XXXXXXXX ..XXXX.. XX....XX XX..XX.. ...XX... XXXXX... XX..XXX. .X.XX.X.",
    "XXXXXXXX ........ XXXXXXXX .XXXX... ...XX... .XXX.... ........ X..XX..X",
    // 10       11       12       13       14       15       16       17
    "X....... ......X. ...XX... .XX..XX. .XXXXXXX ..XXXX.. ........ ...XX...",
    "XXX..... ....XXX. ..XXXX.. .XX..XX. XX.XX.XX .XX..XX. ........ ..XXXX..",
    "XXXXX... ..XXXXX. .XXXXXX. .XX..XX. XX.XX.XX ..XX.... ........ .XXXXXX.",
    "XXXXXXX. XXXXXXX. ...XX... .XX..XX. .XXXX.XX .XX.XX.. ........ ...XX...",
    "XXXXX... ..XXXXX. ...XX... .XX..XX. ...XX.XX ..XX.XX. XXXXXXX. .XXXXXX.",
    "XXX..... ....XXX. .XXXXXX. ........ ...XX.XX ....XX.. XXXXXXX. ..XXXX..",
    "X....... ......X. ..XXXX.. .XX..XX. ...XX.XX .XX..XX. XXXXXXX. ...XX...",
    "........ ........ ...XX... ........ ........ ..XXXX.. ........ XXXXXXXX",
    // 18       19       1A       1B       1C       1D       1E       1F
    "...XX... ...XX... ........ ........ ........ ........ ........ ........",
    "..XXXX.. ...XX... ....XX.. ..XX.... ........ ..X..X.. ...XX... XXXXXXXX",
    ".XXXXXX. ...XX... .....XX. .XX..... XX...... .XX..XX. ..XXXX.. XXXXXXXX",
    "...XX... ...XX... XXXXXXXX XXXXXXXX XX...... XXXXXXXX .XXXXXX. .XXXXXX.",
    "...XX... .XXXXXX. .....XX. .XX..... XX...... .XX..XX. XXXXXXXX ..XXXX..",
    "...XX... ..XXXX.. ....XX.. ..XX.... XXXXXXX. ..X..X.. XXXXXXXX ...XX...",
    "...XX... ...XX... ........ ........ ........ ........ ........ ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 20       21 !     22 "     23 #     24 $     25 %     26 &     27 '
    "........ ..XX.... .XX.XX.. .XX.XX.. ..XX.... ........ ..XXX... .XX.....",
    "........ .XXXX... .XX.XX.. .XX.XX.. .XXXXX.. XX...XX. .XX.XX.. .XX.....",
    "........ .XXXX... .XX.XX.. XXXXXXX. XX...... XX..XX.. ..XXX... XX......",
    "........ ..XX.... ........ .XX.XX.. .XXXX... ...XX... .XXX.XX. ........",
    "........ ..XX.... ........ XXXXXXX. ....XX.. ..XX.... XX.XXX.. ........",
    "........ ........ ........ .XX.XX.. XXXXX... .XX..XX. XX..XX.. ........",
    "........ ..XX.... ........ .XX.XX.. ..XX.... XX...XX. .XXX.XX. ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 28 (     29 )     2A *     2B +     2C ,     2D -     2E .     2F /
    "...XX... .XX..... ........ ........ ........ ........ ........ .....XX.",
    "..XX.... ..XX.... .XX..XX. ..XX.... ........ ........ ........ ....XX..",
    ".XX..... ...XX... ..XXXX.. ..XX.... ........ ........ ........ ...XX...",
    ".XX..... ...XX... XXXXXXXX XXXXXX.. ........ XXXXXX.. ........ ..XX....",
    ".XX..... ...XX... ..XXXX.. ..XX.... ........ ........ ........ .XX.....",
    "..XX.... ..XX.... .XX..XX. ..XX.... ..XX.... ........ ..XX.... XX......",
    "...XX... .XX..... ........ ........ ..XX.... ........ ..XX.... X.......",
    "........ ........ ........ ........ .XX..... ........ ........ ........",
    // 30 0     31 1     32 2     33 3     34 4     35 5     36 6     37 7
    ".XXXXX.. ..XX.... .XXXX... .XXXX... ...XXX.. XXXXXX.. ..XXX... XXXXXX..",
    "XX...XX. .XXX.... XX..XX.. XX..XX.. ..XXXX.. XX...... .XX..... XX..XX..",
    "XX..XXX. ..XX.... ....XX.. ....XX.. .XX.XX.. XXXXX... XX...... ....XX..",
    "XX.X.XX. ..XX.... ..XXX... ..XXX... XX..XX.. ....XX.. XXXXX... ...XX...",
    "XXX..XX. ..XX.... .XX..... ....XX.. XXXXXXX. ....XX.. XX..XX.. ..XX....",
    "XX...XX. ..XX.... XX..XX.. XX..XX.. ....XX.. XX..XX.. XX..XX.. ..XX....",
    ".XXXXX.. XXXXXX.. XXXXXX.. .XXXX... ...XXXX. .XXXX... .XXXX... ..XX....",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 38 8     39 9     3A :     3B ;     3C <     3D =     3E >     3F ?
    ".XXXX... .XXXX... ........ ........ ...XX... ........ XX...... .XXXX...",
    "XX..XX.. XX..XX.. ..XX.... ..XX.... ..XX.... ........ .XX..... XX..XX..",
    "XX..XX.. XX..XX.. ..XX.... ..XX.... .XX..... XXXXXX.. ..XX.... ....XX..",
    ".XXXX... .XXXXX.. ........ ........ XX...... ........ ...XX... ...XX...",
    "XX..XX.. ....XX.. ........ ........ .XX..... ........ ..XX.... ..XX....",
    "XX..XX.. ...XX... ..XX.... ..XX.... ..XX.... XXXXXX.. .XX..... ........",
    ".XXXX... .XXX.... ..XX.... ..XX.... ...XX... ........ XX...... ..XX....",
    "........ ........ ........ .XX..... ........ ........ ........ ........",
    // 40 @     41 A     42 B     43 C     44 D     45 E     46 F     47 G
    ".XXXXX.. ..XX.... XXXXXX.. ..XXXX.. XXXXX... XXXXXXX. XXXXXXX. ..XXXX..",
    "XX...XX. .XXXX... .XX..XX. .XX..XX. .XX.XX.. .XX...X. .XX...X. .XX..XX.",
    "XX.XXXX. XX..XX.. .XX..XX. XX...... .XX..XX. .XX.X... .XX.X... XX......",
    "XX.XXXX. XX..XX.. .XXXXX.. XX...... .XX..XX. .XXXX... .XXXX... XX......",
    "XX.XXX.. XXXXXX.. .XX..XX. XX...... .XX..XX. .XX.X... .XX.X... XX..XXX.",
    "XX...... XX..XX.. .XX..XX. .XX..XX. .XX.XX.. .XX...X. .XX..... .XX..XX.",
    ".XXXX... XX..XX.. XXXXXX.. ..XXXX.. XXXXX... XXXXXXX. XXXX.... ..XXXXX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 48 H     49 I     4A J     4B K     4C L     4D M     4E N     4F O
    "XX..XX.. .XXXX... ...XXXX. XXX..XX. XXXX.... XX...XX. XX...XX. ..XXX...",
    "XX..XX.. ..XX.... ....XX.. .XX..XX. .XX..... XXX.XXX. XXX..XX. .XX.XX..",
    "XX..XX.. ..XX.... ....XX.. .XX.XX.. .XX..... XXXXXXX. XXXX.XX. XX...XX.",
    "XXXXXX.. ..XX.... ....XX.. .XXXX... .XX..... XXXXXXX. XX.XXXX. XX...XX.",
    "XX..XX.. ..XX.... XX..XX.. .XX.XX.. .XX...X. XX.X.XX. XX..XXX. XX...XX.",
    "XX..XX.. ..XX.... XX..XX.. .XX..XX. .XX..XX. XX...XX. XX...XX. .XX.XX..",
    "XX..XX.. .XXXX... .XXXX... XXX..XX. XXXXXXX. XX...XX. XX...XX. ..XXX...",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 50 P     51 Q     52 R     53 S     54 T     55 U     56 V     57 W
    "XXXXXX.. .XXXX... XXXXXX.. .XXXX... XXXXXX.. XX..XX.. XX..XX.. XX...XX.",
    ".XX..XX. XX..XX.. .XX..XX. XX..XX.. X.XX.X.. XX..XX.. XX..XX.. XX...XX.",
    ".XX..XX. XX..XX.. .XX..XX. XXX..... ..XX.... XX..XX.. XX..XX.. XX...XX.",
    ".XXXXX.. XX..XX.. .XXXXX.. .XXX.... ..XX.... XX..XX.. XX..XX.. XX.X.XX.",
    ".XX..... XX.XXX.. .XX.XX.. ...XXX.. ..XX.... XX..XX.. XX..XX.. XXXXXXX.",
    ".XX..... .XXXX... .XX..XX. XX..XX.. ..XX.... XX..XX.. .XXXX... XXX.XXX.",
    "XXXX.... ...XXX.. XXX..XX. .XXXX... .XXXX... XXXXXX.. ..XX.... XX...XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 58 X     59 Y     5A Z     5B [     5C \     5D ]     5E ^     5F _
    "XX...XX. XX..XX.. XXXXXXX. .XXXX... XX...... .XXXX... ...X.... ........",
    "XX...XX. XX..XX.. XX...XX. .XX..... .XX..... ...XX... ..XXX... ........",
    ".XX.XX.. XX..XX.. X...XX.. .XX..... ..XX.... ...XX... .XX.XX.. ........",
    "..XXX... .XXXX... ...XX... .XX..... ...XX... ...XX... XX...XX. ........",
    ".XX.XX.. ..XX.... ..XX..X. .XX..... ....XX.. ...XX... ........ ........",
    "XX...XX. ..XX.... .XX..XX. .XX..... .....XX. ...XX... ........ ........",
    "XX...XX. .XXXX... XXXXXXX. .XXXX... ......X. .XXXX... ........ ........",
    "........ ........ ........ ........ ........ ........ ........ XXXXXXXX",
    // 60 `     61 a     62 b     63 c     64 d     65 e     66 f     67 g
    "..XX.... ........ XXX..... ........ ...XXX.. ........ ..XXX... ........",
    "..XX.... ........ .XX..... ........ ....XX.. ........ .XX.XX.. ........",
    "...XX... .XXXX... .XX..... .XXXX... ....XX.. .XXXX... .XX..... .XXX.XX.",
    "........ ....XX.. .XXXXX.. XX..XX.. .XXXXX.. XX..XX.. XXXX.... XX..XX..",
    "........ .XXXXX.. .XX..XX. XX...... XX..XX.. XXXXXX.. .XX..... XX..XX..",
    "........ XX..XX.. .XX..XX. XX..XX.. XX..XX.. XX...... .XX..... .XXXXX..",
    "........ .XXX.XX. XX.XXX.. .XXXX... .XXX.XX. .XXXX... XXXX.... ....XX..",
    "........ ........ ........ ........ ........ ........ ........ XXXXX...",
    // 68 h     69 i     6A j     6B k     6C l     6D m     6E n     6F o
    "XXX..... ..XX.... ....XX.. XXX..... .XXX.... ........ ........ ........",
    ".XX..... ........ ........ .XX..... ..XX.... ........ ........ ........",
    ".XX.XX.. .XXX.... ....XX.. .XX..XX. ..XX.... XXX.XX.. XXXXX... .XXXX...",
    ".XXX.XX. ..XX.... ....XX.. .XX.XX.. ..XX.... XXXXXXX. XX..XX.. XX..XX..",
    ".XX..XX. ..XX.... ....XX.. .XXXX... ..XX.... XX.X.XX. XX..XX.. XX..XX..",
    ".XX..XX. ..XX.... XX..XX.. .XX.XX.. ..XX.... XX.X.XX. XX..XX.. XX..XX..",
    "XXX..XX. .XXXX... XX..XX.. XXX..XX. .XXXX... XX...XX. XX..XX.. .XXXX...",
    "........ ........ .XXXX... ........ ........ ........ ........ ........",
    // 70 p     71 q     72 r     73 s     74 t     75 u     76 v     77 w
    "........ ........ ........ ........ ...X.... ........ ........ ........",
    "........ ........ ........ ........ ..XX.... ........ ........ ........",
    "XX.XXX.. .XXX.XX. XX.XXX.. .XXXXX.. .XXXXX.. XX..XX.. XX..XX.. XX...XX.",
    ".XX..XX. XX..XX.. .XXX.XX. XX...... ..XX.... XX..XX.. XX..XX.. XX.X.XX.",
    ".XX..XX. XX..XX.. .XX..XX. .XXXX... ..XX.... XX..XX.. XX..XX.. XXXXXXX.",
    ".XXXXX.. .XXXXX.. .XX..... ....XX.. ..XX.X.. XX..XX.. .XXXX... XXXXXXX.",
    ".XX..... ....XX.. XXXX.... XXXXX... ...XX... .XXX.XX. ..XX.... .XX.XX..",
    "XXXX.... ...XXXX. ........ ........ ........ ........ ........ ........",
    // 78 x     79 y     7A z     7B {     7C |     7D }     7E ~     7F
    "........ ........ ........ ...XXX.. ...XX... XXX..... .XXX.XX. ........",
    "........ ........ ........ ..XX.... ...XX... ..XX.... XX.XXX.. ...X....",
    "XX...XX. XX..XX.. XXXXXX.. ..XX.... ...XX... ..XX.... ........ ..XXX...",
    ".XX.XX.. XX..XX.. X..XX... XXX..... ........ ...XXX.. ........ .XX.XX..",
    "..XXX... XX..XX.. ..XX.... ..XX.... ...XX... ..XX.... ........ XX...XX.",
    ".XX.XX.. .XXXXX.. .XX..X.. ..XX.... ...XX... ..XX.... ........ XX...XX.",
    "XX...XX. ....XX.. XXXXXX.. ...XXX.. ...XX... XXX..... ........ XXXXXXX.",
    "........ XXXXX... ........ ........ ........ ........ ........ ........",
    // 80       81       82       83       84       85       86       87
    "..XXXX.. XX..XX.. ....XX.. ..XXX... XX..XX.. .XX..... ..XX.... ........",
    ".XX..XX. ........ ...XX... .XX.XX.. ........ ..XX.... .X..X... ........",
    "XX...... XX..XX.. ........ ........ .XXXX... ........ ..XX.... .XXXX...",
    "XX...... XX..XX.. .XXXX... .XXXXX.. ....XX.. .XXXXX.. .XXXXX.. XX......",
    ".XX..XX. XX..XX.. XXXXXX.. XX..XX.. .XXXXX.. XX..XX.. XX..XX.. XX......",
    "..XXXX.. XX..XX.. XX...... XX..XX.. XX..XX.. XX..XX.. XX..XX.. .XXXX...",
    "....XX.. .XXX.XX. .XXXX... .XXX.XX. .XXX.XX. .XXX.XX. .XXX.XX. ...XX...",
    "..XXX... ........ ........ ........ ........ ........ ........ ..XX....",
    // 88       89       8A       8B       8C       8D       8E       8F
    "..XXX... XX..XX.. .XX..... XX..XX.. ..XXX... .XX..... XX...XX. ..XXX...",
    ".XX.XX.. ........ ..XX.... ........ .XX.XX.. ..XX.... ..XXX... ..X.X...",
    "........ .XXXX... ........ .XXX.... ........ ........ .XX.XX.. ..XXX...",
    ".XXXX... XX..XX.. .XXXX... ..XX.... .XXX.... .XXX.... XX...XX. .XX.XX..",
    "XXXXXX.. XXXXXX.. XXXXXX.. ..XX.... ..XX.... ..XX.... XXXXXXX. XX...XX.",
    "XX...... XX...... XX...... ..XX.... ..XX.... ..XX.... XX...XX. XXXXXXX.",
    ".XXXX... .XXXX... .XXXX... .XXXX... .XXXX... .XXXX... XX...XX. XX...XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 90       91       92       93       94       95       96       97
    "....XX.. ........ ..XXXXX. ..XXX... XX..XX.. .XX..... ..XXX... .XX.....",
    "...XX... ........ .XXXX... .XX.XX.. ........ ..XX.... .XX.XX.. ..XX....",
    "XXXXXXX. .XXXXX.. XX.XX... ........ .XXXX... ........ ........ ........",
    ".XX...X. ...X..X. XXXXXXX. .XXXX... XX..XX.. .XXXX... XX..XX.. XX..XX..",
    ".XXXX... .XXXXXX. XX.XX... XX..XX.. XX..XX.. XX..XX.. XX..XX.. XX..XX..",
    ".XX...X. X..X.... XX.XX... XX..XX.. XX..XX.. XX..XX.. XX..XX.. XX..XX..",
    "XXXXXXX. .XXXXXX. XX.XXXX. .XXXX... .XXXX... .XXXX... .XXX.XX. .XXX.XX.",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // 98       99       9A       9B       9C       9D       9E       9F
    "XX..XX.. XX...XX. XX..XX.. ..XX.... ..XXX... XX..XX.. XXXX.... ....XXX.",
    "........ ..XXX... ........ ..XX.... .XX.XX.. XX..XX.. XX.XX... ...XX.XX",
    "XX..XX.. .XX.XX.. XX..XX.. .XXXXX.. .XX..... .XXXX... XX.XX.X. ...XX...",
    "XX..XX.. XX...XX. XX..XX.. XX...... XXXX.... XXXXXX.. XXXX.XXX .XXXXXX.",
    "XX..XX.. XX...XX. XX..XX.. XX...... .XX..... ..XX.... XX....X. ...XX...",
    ".XXXXX.. .XX.XX.. XX..XX.. .XXXXX.. XXX..XX. XXXXXX.. XX....X. ...XX...",
    "....XX.. ..XXX... .XXXX... ..XX.... XX.XXX.. ..XX.... XX.....X XX.XX...",
    "XXXXX... ........ ........ ..XX.... ........ ..XX.... ........ .XXX....",
    // A0       A1       A2       A3       A4       A5       A6       A7
    "....XX.. ...XX... ....XX.. ....XX.. .XXX.XX. .XXX.XX. ..XXXX.. ..XXX...",
    "...XX... ..XX.... ...XX... ...XX... XX.XXX.. XX.XXX.. .XX.XX.. .XX.XX..",
    "........ ........ ........ ........ ........ ........ .XX.XX.. .XX.XX..",
    ".XXXXX.. .XXX.... .XXXX... XX..XX.. XXXXX... XXX..XX. ..XXXXX. ..XXX...",
    "XX..XX.. ..XX.... XX..XX.. XX..XX.. XX..XX.. XXXX.XX. ........ ........",
    "XX..XX.. ..XX.... XX..XX.. XX..XX.. XX..XX.. XX.XXXX. .XXXXXX. .XXXXX..",
    ".XXX.XX. .XXXX... .XXXX... .XXX.XX. XX..XX.. XX..XXX. ........ ........",
    "........ ........ ........ ........ ........ ........ ........ ........",
    // A8       A9       AA       AB       AC       AD       AE       AF
    "..XX.... ........ ........ X.....X. X.....X. ..XX.... ........ ........",
    "........ ........ ........ X....X.. X....X.. ........ ..XX..XX XX..XX..",
    "..XX.... ........ ........ X...X... X...X... ..XX.... .XX..XX. .XX..XX.",
    ".XX..... XXXXXX.. XXXXXX.. X..X.XX. X..X..X. ..XX.... XX..XX.. ..XX..XX",
    "XX...... XX...... ....XX.. ..X...X. ..X..XX. .XXXX... .XX..XX. .XX..XX.",
    "XX..XX.. XX...... ....XX.. .X...X.. .X..X.X. .XXXX... ..XX..XX XX..XX..",
    ".XXXX... ........ ........ X...XXX. X...XXXX ..XX.... ........ ........",
    "........ ........ ........ ........ ......X. ........ ........ ........",
    // B0       B1       B2       B3       B4       B5       B6       B7
    "X...X... X.X.X.X. .XXX.XXX ...X.... ...X.... ...X.... ..X.X... ........",
    "..X...X. .X.X.X.X XX.XXX.X ...X.... ...X.... ...X.... ..X.X... ........",
    "X...X... X.X.X.X. .XXX.XXX ...X.... ...X.... XXXX.... ..X.X... ........",
    "..X...X. .X.X.X.X XX.XXX.X ...X.... XXXX.... ...X.... XXX.X... XXXXX...",
    "X...X... X.X.X.X. .XXX.XXX ...X.... ...X.... XXXX.... ..X.X... ..X.X...",
    "..X...X. .X.X.X.X XX.XXX.X ...X.... ...X.... ...X.... ..X.X... ..X.X...",
    "X...X... X.X.X.X. .XXX.XXX ...X.... ...X.... ...X.... ..X.X... ..X.X...",
    "..X...X. .X.X.X.X XX.XXX.X ...X.... ...X.... ...X.... ..X.X... ..X.X...",
    // B8       B9       BA       BB       BC       BD       BE       BF
    "........ ..X.X... ..X.X... ........ ..X.X... ..X.X... ...X.... ........",
    "........ ..X.X... ..X.X... ........ ..X.X... ..X.X... ...X.... ........",
    "XXXX.... XXX.X... ..X.X... XXXXX... XXX.X... ..X.X... XXXX.... ........",
    "...X.... ....X... ..X.X... ....X... ....X... XXXXX... ...X.... XXXX....",
    "XXXX.... XXX.X... ..X.X... XXX.X... XXXXX... ........ XXXX.... ...X....",
    "...X.... ..X.X... ..X.X... ..X.X... ........ ........ ........ ...X....",
    "...X.... ..X.X... ..X.X... ..X.X... ........ ........ ........ ...X....",
    "...X.... ..X.X... ..X.X... ..X.X... ........ ........ ........ ...X....",
    // C0       C1       C2       C3       C4       C5       C6       C7
    "...X.... ...X.... ........ ...X.... ........ ...X.... ...X.... ..X.X...",
    "...X.... ...X.... ........ ...X.... ........ ...X.... ...X.... ..X.X...",
    "...X.... ...X.... ........ ...X.... ........ ...X.... ...XXXXX ..X.X...",
    "...XXXXX XXXXXXXX XXXXXXXX ...XXXXX XXXXXXXX XXXXXXXX ...X.... ..X.XXXX",
    "........ ........ ...X.... ...X.... ........ ...X.... ...XXXXX ..X.X...",
    "........ ........ ...X.... ...X.... ........ ...X.... ...X.... ..X.X...",
    "........ ........ ...X.... ...X.... ........ ...X.... ...X.... ..X.X...",
    "........ ........ ...X.... ...X.... ........ ...X.... ...X.... ..X.X...",
    // C8       C9       CA       CB       CC       CD       CE       CF
    "..X.X... ........ ..X.X... ........ ..X.X... ........ ..X.X... ...X....",
    "..X.X... ........ ..X.X... ........ ..X.X... ........ ..X.X... ...X....",
    "..X.XXXX ..XXXXXX XXX.XXXX XXXXXXXX ..X.XXXX XXXXXXXX XXX.XXXX XXXXXXXX",
    "..X..... ..X..... ........ ........ ..X..... ........ ........ ........",
    "..XXXXXX ..X.XXXX XXXXXXXX XXX.XXXX ..X.XXXX XXXXXXXX XXX.XXXX XXXXXXXX",
    "........ ..X.X... ........ ..X.X... ..X.X... ........ ..X.X... ........",
    "........ ..X.X... ........ ..X.X... ..X.X... ........ ..X.X... ........",
    "........ ..X.X... ........ ..X.X... ..X.X... ........ ..X.X... ........",
    // D0       D1       D2       D3       D4       D5       D6       D7
    "..X.X... ........ ........ ..X.X... ...X.... ........ ........ ..X.X...",
    "..X.X... ........ ........ ..X.X... ...X.... ........ ........ ..X.X...",
    "..X.X... XXXXXXXX ........ ..X.X... ...XXXXX ...XXXXX ........ ..X.X...",
    "XXXXXXXX ........ XXXXXXXX ..XXXXXX ...X.... ...X.... ..XXXXXX XXXXXXXX",
    "........ XXXXXXXX ..X.X... ........ ...XXXXX ...XXXXX ..X.X... ..X.X...",
    "........ ...X.... ..X.X... ........ ........ ...X.... ..X.X... ..X.X...",
    "........ ...X.... ..X.X... ........ ........ ...X.... ..X.X... ..X.X...",
    "........ ...X.... ..X.X... ........ ........ ...X.... ..X.X... ..X.X...",
    // D8       D9       DA       DB       DC       DD       DE       DF
    "...X.... ...X.... ........ XXXXXXXX ........ XXXX.... ....XXXX XXXXXXXX",
    "...X.... ...X.... ........ XXXXXXXX ........ XXXX.... ....XXXX XXXXXXXX",
    "XXXXXXXX ...X.... ........ XXXXXXXX ........ XXXX.... ....XXXX XXXXXXXX",
    "...X.... XXXX.... ...XXXXX XXXXXXXX ........ XXXX.... ....XXXX XXXXXXXX",
    "XXXXXXXX ........ ...X.... XXXXXXXX XXXXXXXX XXXX.... ....XXXX ........",
    "...X.... ........ ...X.... XXXXXXXX XXXXXXXX XXXX.... ....XXXX ........",
    "...X.... ........ ...X.... XXXXXXXX XXXXXXXX XXXX.... ....XXXX ........",
    "...X.... ........ ...X.... XXXXXXXX XXXXXXXX XXXX.... ....XXXX ........",
    // E0       E1       E2       E3       E4       E5       E6       E7
    "........ .XXXX... XXXXXXX. ........ XXXXXXX. ........ ........ ........",
    "........ XX..XX.. XX...XX. XXXXXXX. XX...XX. ........ .XX..XX. .XXX.XX.",
    ".XXX.XX. XX..XX.. XX...... .XX.XX.. .XX..... .XXXXXX. .XX..XX. XX.XXX..",
    "XX.XXX.. XX.XX... XX...... .XX.XX.. ..XX.... XX.XX... .XX..XX. ...XX...",
    "XX..X... XX..XX.. XX...... .XX.XX.. .XX..... XX.XX... .XXXXX.. ...XX...",
    "XX.XXX.. XX..XX.. XX...... .XX.XX.. XX...XX. XX.XX... .XX..... ...XX...",
    ".XXX.XX. XX.XX... XX...... .XX.XX.. XXXXXXX. .XXX.... XX...... ...XX...",
    "........ XX...... ........ ........ ........ ........ ........ ........",
    // E8       E9       EA       EB       EC       ED       EE       EF
    "XXXXXX.. ..XXX... ..XXX... ...XXX.. ........ .....XX. ..XXX... .XXXX...",
    "..XX.... .XX.XX.. .XX.XX.. ..XX.... ........ ....XX.. .XX..... XX..XX..",
    ".XXXX... XX...XX. XX...XX. ...XX... .XXXXXX. .XXXXXX. XX...... XX..XX..",
    "XX..XX.. XXXXXXX. XX...XX. .XXXXX.. XX.XX.XX XX.XX.XX XXXXX... XX..XX..",
    "XX..XX.. XX...XX. .XX.XX.. XX..XX.. XX.XX.XX XX.XX.XX XX...... XX..XX..",
    ".XXXX... .XX.XX.. .XX.XX.. XX..XX.. .XXXXXX. .XXXXXX. .XX..... XX..XX..",
    "..XX.... ..XXX... XXX.XXX. .XXXX... ........ .XX..... ..XXX... XX..XX..",
    "XXXXXX.. ........ ........ ........ ........ XX...... ........ ........",
    // F0       F1       F2       F3       F4       F5       F6       F7
    "........ ..XX.... .XX..... ...XX... ....XXX. ...XX... ........ ........",
    "XXXXXX.. ..XX.... ..XX.... ..XX.... ...XX.XX ...XX... ..XX.... .XXX.XX.",
    "........ XXXXXX.. ...XX... .XX..... ...XX.XX ...XX... ........ XX.XXX..",
    "XXXXXX.. ..XX.... ..XX.... ..XX.... ...XX... ...XX... XXXXXX.. ........",
    "........ ..XX.... .XX..... ...XX... ...XX... ...XX... ........ .XXX.XX.",
    "XXXXXX.. ........ ........ ........ ...XX... XX.XX... ..XX.... XX.XXX..",
    "........ XXXXXX.. XXXXXX.. XXXXXX.. ...XX... XX.XX... ........ ........",
    "........ ........ ........ ........ ...XX... .XXX.... ........ ........",
    // F8       F9       FA       FB       FC       FD       FE       FF
    "..XXX... ........ ........ ....XXXX XXXX.... .XXX.... ........ ........",
    ".XX.XX.. ........ ........ ....XX.. XX.XX... ...XX... ........ ........",
    ".XX.XX.. ........ ........ ....XX.. XX.XX... ..XX.... ..XXXX.. ........",
    "..XXX... ...XX... ...XX... ....XX.. XX.XX... .XX..... ..XXXX.. ........",
    "........ ...XX... ........ XXX.XX.. ........ .XXXX... ..XXXX.. ........",
    "........ ........ ........ .XX.XX.. ........ ........ ..XXXX.. ........",
    "........ ........ ........ ..XXXX.. ........ ........ ........ ........",
    "........ ........ ........ ...XXX.. ........ ........ ........ ........",
};
// clang-format on

constexpr Glyphs BuildGlyphs() {
  // All bytes start at zero, which gives the constant evaluation a fully initialized object to
  // work on. Nothing relies on the zeros afterwards: the loops below store all 256 * 8 = 2048
  // bytes, including those of blank rows. The first index is the character code and the second is
  // the pixel row, counted from the top.
  Glyphs glyphs{};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // Codes without a visible shape go through the same steps as the others: 00, 20 and FF have
  // pictures made of dots alone and come out as eight zero bytes.
  for (int code = 0; code < 256; ++code) {
    // The position in the table alone ties a picture to its code; the hexadecimal labels above the
    // blocks are comments that the code doesn't read. Moving a picture therefore changes the
    // character it stands for, even if its label moves too. Example: code 0x41, the letter A, is
    // 65, and 65 / 8 = 8, so it lies in the ninth block, the one labelled 40 to 47.
    const int block = code / kGlyphsPerBlock;
    // The remainder is the picture's place within its block, and the factor 9 steps over eight
    // pixels and one blank. For 0x41 the remainder is 1, so its picture starts at offset 9; for
    // 0x47 it is 7 and the start is 63. The cast makes the offset a size_t, so that adding x below
    // mixes no signed and unsigned values.
    const size_t column = static_cast<size_t>(code % kGlyphsPerBlock) * 9;
    // Row 0 is the top of the character cell. Most capitals leave row 7 empty, which keeps lines
    // of text apart, while descenders use it: the last row of g (0x67) is XXXXX..., or 0xF8.
    // Vertical box lines also run through row 7, so that they meet row 0 of the cell below.
    for (int y = 0; y < 8; ++y) {
      // Each block takes eight consecutive strings, so the rows of 0x41 are kPictures[64] to
      // kPictures[71]. The highest index is 31 * 8 + 7 = 255, the last element. The 8 here is the
      // height of a picture, not kGlyphsPerBlock, and must stay 8 even if the number of pictures
      // side by side changes. The string_view refers to the literal, so nothing is copied.
      const std::string_view row = kPictures[block * 8 + y];
      // Reaching a throw while the table is evaluated at compile time means that the initializer
      // is no constant, and the constinit on kGlyphs then turns that into a build error. The check
      // comes before any pixel is read. It also catches a missing row: with fewer than 256
      // strings, the rest of kPictures would be empty views of length 0. Too many strings are
      // refused by the array's declared size. Each string is checked eight times, once per picture
      // in it, which costs nothing at run time.
      if (row.size() != kBlockRowLength) throw "a picture row has the wrong length";
      // The byte is started afresh for each row, because the pixel loop can set bits but not clear
      // them. Were it declared outside the row loop, lit pixels would run down the character: the
      // first rows of A are 0x30, 0x78 and 0xCC, and the third would come out as 0x78 | 0xCC =
      // 0xFC, losing the gap between its legs.
      uint8_t bits = 0;
      // One pass for each pixel, from left to right; eight pixels fill the uint8_t exactly. The
      // blank that follows at column + 8 is not part of the picture and is left out here.
      for (size_t x = 0; x < 8; ++x) {
        // The length check above keeps this index inside the string: column is at most 63 and x at
        // most 7, which gives 70 in a row of 71 characters.
        const char pixel = row[column + x];
        // This finds what the length check can't: a row of the right total length whose pictures
        // are shifted. If the first picture had 9 pixels and the second 7, the row would still be
        // 71 long, but the second picture would start with the blank at offset 9 and fail here. If
        // the first had 7 and the second 9, the blank would be met at offset 7. A lower-case x or
        // another mistyped pixel is refused too, instead of being taken for an unlit one.
        if (pixel != 'X' && pixel != '.') throw "a picture holds something other than X and .";
        // The leftmost pixel goes to the highest bit: x = 0 gives 0x80 and x = 7 gives 0x01. The
        // top row of A, ..XX...., has its pixels at x = 2 and x = 3, so it becomes 0x20 | 0x10 =
        // 0x30. In the same way a single vertical box line on column 3 is 0x10 in each row, and a
        // double one on columns 2 and 4 is 0x20 | 0x08 = 0x28. Code that draws from the table must
        // test the bits in this order, or the characters appear mirrored. The shift yields an int,
        // hence the cast.
        if (pixel == 'X') bits |= static_cast<uint8_t>(0x80 >> x);
      }
      // The row is stored once all eight pixels have been accepted. For 0x41 the finished entry is
      // 30 78 CC CC FC CC CC 00 in hexadecimal, from top to bottom. The casts are there because
      // the counters are signed, while std::array takes a size_t index.
      glyphs[static_cast<size_t>(code)][static_cast<size_t>(y)] = bits;
    }
  }
  // The finished 2048 bytes become the initial value of kGlyphs. As this is constant
  // initialization, the table is complete before any dynamic initialization starts, so even the
  // constructor of a global object can read it. After a change to a picture, rebuilding is enough:
  // there is no second copy of the bytes here to keep in step.
  return glyphs;
}

}  // namespace

// constinit: a picture error stops the build instead of the program.
constinit const Glyphs kGlyphs = BuildGlyphs();

}  // namespace vextron
