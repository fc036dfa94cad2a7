// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Apparence.h"

#include <QObject>

class AppSettings;
class ThemeDuSysteme;

// Keeps the application palette on the theme of the settings: "light" and "dark" install the
// kit's palettes (appliquerLApparence), any other value follows the desktop portal's colour scheme,
// or the desktop's own palette when the portal states none. Every window follows, the main one and
// the settings alike. Made once at start-up, before the first window. Main thread only.
class SuiviDuTheme : public QObject {
    Q_OBJECT
public:
    SuiviDuTheme(AppSettings& settings, ThemeDuSysteme& systeme, QObject* parent = nullptr);

    // The appearance installed last.
    [[nodiscard]] Apparence apparence() const { return apparence_; }

private:
    void appliquer();

    AppSettings& settings;
    ThemeDuSysteme& systeme;
    // The desktop's own appearance, read before the first palette of ours.
    Apparence duBureau;
    Apparence apparence_ = Apparence::claire;
};
