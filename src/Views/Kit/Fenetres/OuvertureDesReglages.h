// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The settings window: its identifier among the application's windows and its size at first
// opening.
inline const QString identifiantDesReglages = QStringLiteral("settings");
inline constexpr QSize tailleDesReglages{760, 560};

// The open-window action of the application: opens the window of an identifier, or brings it
// forward when it is open.
using OuvrirUneFenetre = std::function<void(const QString& identifiant)>;

// The settings window, recorded by its own hook; empty until then and once it is freed.
[[nodiscard]] QPointer<QWidget>& fenetreDesReglages();
// The window over which the settings window is placed, recorded by ouvrirReglages.
[[nodiscard]] QPointer<QWidget>& parentDesReglages();

// Opens the settings window over the window the user was working in: records that window
// (choisirLeParentDesReglages of the active window), opens the settings through `ouvrir` and
// places them on a later turn of the main loop (placerReglages), once the window exists.
void ouvrirReglages(const OuvrirUneFenetre& ouvrir);

// The parent of the settings window among the main and the key window, in that order: the first
// that is not the settings window, is not a sheet and is visible; else the window that the main
// window is a sheet of; else none.
[[nodiscard]] QWidget* choisirLeParentDesReglages(QWidget* principale, QWidget* cle);

// The window a sheet is attached to (a window-modal dialog's parent window); none for a window
// that is not a sheet.
[[nodiscard]] QWidget* parentDeLaFeuille(const QWidget* fenetre);

// Where the settings window of frame size `taille` goes over a parent frame: centred on it and 6 %
// of its height higher, then pushed inside the available area of the parent's screen (when there
// is one), the left and the top edge winning when the window is larger than that area.
[[nodiscard]] QPoint positionDesReglages(QSize taille, const QRect& cadreDuParent, std::optional<QRect> zoneVisible);

// Places the settings window over its recorded parent (when there is one other than itself), then
// shows, raises and activates it. Nothing without a settings window.
void placerReglages();
// Only the first step: places the settings window over its recorded parent again (its size changed).
void replacerReglages();
