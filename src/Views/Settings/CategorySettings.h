// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Referentiels/MediaTopics.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

class ChampDeRecherche;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class VueDeSymbole;

// A first-level topic with the second-level topics shown under it.
struct GroupeDeSujets {
    MediaTopics::Sujet racine;
    QList<MediaTopics::Sujet> enfants;
};

// The groups the Categories tab shows for a search: every first-level topic in code order, whole
// when it matches the search itself, else with its matching second-level topics only, left out
// when none match. A blank search keeps every group whole.
[[nodiscard]] QList<GroupeDeSujets> resultats(const QString& recherche);
// Whether a search narrows the list: not blank once spaces and tabs are trimmed from its ends.
[[nodiscard]] bool rechercheActive(const QString& recherche);

// The label of a topic in the interface language, first letter capitalised.
[[nodiscard]] QString libelleDuSujet(const MediaTopics::Sujet& sujet);
// The definition of a topic in the interface language.
[[nodiscard]] QString definitionDuSujet(const MediaTopics::Sujet& sujet);

// The definition of a topic in a frame 300 points wide: its label in semibold, the definition, then
// the full code; shown beside the information symbol while the pointer rests on it.
class DefinitionDuSujet : public QFrame {
    Q_OBJECT
public:
    explicit DefinitionDuSujet(const MediaTopics::Sujet& sujet, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evenement) override;
};

// One row of the topic list: the label (semibold for a first-level topic), the eight digits of the
// code in brackets, selectable, and at the trailing edge the information symbol whose definition
// shows while the pointer rests on it.
class LigneMediaTopic : public QWidget {
    Q_OBJECT
public:
    explicit LigneMediaTopic(const MediaTopics::Sujet& sujet, QWidget* parent = nullptr);
    ~LigneMediaTopic() override;

    [[nodiscard]] VueDeSymbole* info() const { return info_; }
    [[nodiscard]] bool survol() const { return survol_; }
    // The definition's frame while it shows.
    [[nodiscard]] DefinitionDuSujet* definition() const { return definition_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void montrer(bool montrer);

    MediaTopics::Sujet sujet;
    VueDeSymbole* info_;
    bool survol_ = false;
    QPointer<DefinitionDuSujet> definition_;
};

// The "Catégories" tab: a read-only browser of the IPTC Media Topics with a search over the labels
// of the five languages and the codes. Groups open while a search narrows the list; otherwise those
// the user opened (`ouvertes`), which a cleared search brings back.
// A page made off screen (the settings window's pages made again in a new language) makes its rows
// a few dozen per turn of the loop; it makes those left at once when it comes on screen, before it
// is painted.
class CategorySettings : public QWidget {
    Q_OBJECT
public:
    // Rows made per turn of the loop while the page is off screen, at most, and the time a turn
    // spends on them, after which it leaves the rest to the next (a busy machine makes fewer).
    static constexpr qsizetype lignesParTour = 60;
    static constexpr std::chrono::milliseconds dureeParTour{4};

    explicit CategorySettings(QWidget* parent = nullptr);

    // The rows of the tree still without their widget.
    [[nodiscard]] qsizetype lignesAFaire() const { return aGarnir.size(); }
    // Lets the page go off screen: its rows' widgets a few dozen per turn of the loop at most, then
    // the page itself. A page replaced off screen (made again in a new language) does so rather
    // than hold one turn for all its rows.
    Q_INVOKABLE void seDefaireEnTranches();

    [[nodiscard]] ChampDeRecherche* champDeRecherche() const { return champ; }
    [[nodiscard]] QTreeWidget* arbre() const { return arbre_; }
    [[nodiscard]] QLabel* aucunResultat() const { return aucun; }
    [[nodiscard]] const QSet<QString>& ouvertes() const { return ouvertes_; }
    [[nodiscard]] const QString& recherche() const { return recherche_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    // Makes the tree for the search; its rows' widgets at once, or later when `plusTard`.
    void remplir(bool plusTard = false);
    // Gives their widget to the next `nombre` rows still without one, or to fewer once `duree` is
    // spent (one at least).
    void garnir(qsizetype nombre, std::optional<std::chrono::milliseconds> duree = std::nullopt);
    // The next rows after the loop's next pass, while some are left.
    void garnirLaSuite();
    // The next rows' widgets let go after the loop's next pass, then the page once none is left.
    void defaireLaSuite();

    // The rows still without their widget, in the tree's order, and the topic of each.
    QList<std::pair<QTreeWidgetItem*, MediaTopics::Sujet>> aGarnir;
    // Counts the makes of the tree: a pending turn of an earlier make does nothing.
    quint64 fournee = 0;
    QString recherche_;
    QSet<QString> ouvertes_;
    ChampDeRecherche* champ;
    QTreeWidget* arbre_;
    QLabel* aucun;
};
