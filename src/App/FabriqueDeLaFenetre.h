// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class PictavoApp;
class QWidget;

// The program's main window, made once the library of `app` is open (PictavoApp::FabriqueDeFenetre):
// the main window over the start's library, settings, account and updates, fed with the files the
// desktop hands over (now and whenever more arrive) and with the tutorial's demo photos.
[[nodiscard]] QWidget* fenetreDuProgramme(PictavoApp& app);
