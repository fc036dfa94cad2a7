// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Threads/TachePrincipale.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class AppSettings;
class Horloge;
class ModelContext;
class QMimeData;
class QWidget;
class RootView;

// The main window's import of files and folders: the one entry of drops, of the files the
// desktop hands over and of the import panel. A run imports through the window's import service,
// awaited by a main-thread task, then reports in the window's banner. What arrives while an
// import runs waits, in arrival order, and is imported as one run once that import ends.
// Files dragged onto the window are accepted, but not within 60 s of a drag out of the grid (the
// user's photos dropped back). Main thread only.
class ImportDeLaFenetre : public QObject {
    Q_OBJECT
public:
    // Drops are taken on `cible`.
    ImportDeLaFenetre(RootView& etat, ModelContext& contexte, const AppSettings& settings, Horloge& horloge,
        QWidget& cible, QObject* parent = nullptr);
    ~ImportDeLaFenetre() override;

    // Imports `urls` (files and folders; other addresses left out); nothing for an empty list.
    void importer(const QList<QUrl>& urls);
    // The files waiting for the running import to end.
    [[nodiscard]] const QList<QUrl>& enAttente() const { return attente; }
    // The file addresses a drop carries, in order; none for an internal drag or no file.
    [[nodiscard]] static QList<QUrl> fichiersDuDepot(const QMimeData& donnees);

Q_SIGNALS:
    // A run ended, with the number of photos it created (its banner is shown).
    void importTermine(int importees);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    [[nodiscard]] bool occupe() const;
    void lancer(QList<QUrl> urls);
    void reprendre();

    RootView& etat;
    ModelContext& contexte;
    const AppSettings& settings;
    Horloge& horloge;
    QWidget& cible;
    QList<QUrl> attente;
    std::optional<TachePrincipale<>> tache;
    bool tacheEnCours = false;
};
