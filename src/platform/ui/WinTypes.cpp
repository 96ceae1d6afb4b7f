/*
 * Maps the system colour indices onto roles of the application's QPalette and returns them as
 * 0x00BBGGRR values.
 */
#include "platform/ui/WinTypes.h"

#include <QApplication>
#include <QPalette>

COLORREF GetSysColor(int index) {
  const QPalette pal = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return FromQColor(pal.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return FromQColor(pal.color(QPalette::Text));
    // Highlight colours come from the Active group, so selections keep one colour whether or not
    // the window has focus.
    case COLOR_HIGHLIGHT: return FromQColor(pal.color(QPalette::Active, QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return FromQColor(pal.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_BTNFACE: return FromQColor(pal.color(QPalette::Button));
    case COLOR_BTNSHADOW: return FromQColor(pal.color(QPalette::Mid));
    case COLOR_BTNHIGHLIGHT: return FromQColor(pal.color(QPalette::Light));
    case COLOR_3DDKSHADOW: return FromQColor(pal.color(QPalette::Shadow));
    case COLOR_INFOTEXT: return FromQColor(pal.color(QPalette::ToolTipText));
    case COLOR_INFOBK: return FromQColor(pal.color(QPalette::ToolTipBase));
    // Any index outside the enum answers black.
    default: return RGB(0, 0, 0);
  }
}
