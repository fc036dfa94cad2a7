// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class FlowLayout;
class GardeDeSaisie;
class QLabel;
class PastilleDeMotCle;
class QLineEdit;
class QMimeData;
class QPushButton;
class RetraitDeMotCle;

// The editor of one ordered keyword list: the keywords as removable chips in a wrapping flow, then
// a one-line entry and an "Ajouter" button. An entry is cut into keywords at the separators,
// trimmed, and appended unless the list holds the same keyword in another letter case. Chips are
// reordered by dragging one onto another and removed with their cross. Each change is reported
// once, with the list before, the list after and the owner's hand-entered keywords from before
// the change. The editor never alters a keyword: `affichage` only changes what a chip shows.
// Main thread only.
class TagEditor final : public QWidget {
    Q_OBJECT
public:
    using Affichage = std::function<QString(const QString&)>;
    // (list before, list after, manual keywords before).
    using ApresChangement = std::function<void(const QStringList&, const QStringList&, const QStringList&)>;
    using Manuels = std::function<QStringList()>;

    // Where a committed entry goes. The destination captured when the entry gains the focus keeps
    // pointing at the list edited then, even once the editor shows another object.
    struct Destination {
        Liaison<QStringList> tags;
        ApresChangement apres;
        Manuels manuels;
    };

    // The spacing of the chips, and the opacity of the chip being dragged.
    static constexpr int espacementDesPastilles = 6;
    static constexpr qreal opaciteEnDeplacement = 0.35;
    // How long a chip takes to slide to its new place while the list is reordered.
    static constexpr int dureeDuDeplacementMs = 150;

    TagEditor(Liaison<QStringList> tags, const QString& placeholder, Affichage affichage,
        ApresChangement apresChangement, Manuels manuels, std::optional<QUuid> cible, QWidget* parent = nullptr);
    ~TagEditor() override;
    TagEditor(const TagEditor&) = delete;
    TagEditor& operator=(const TagEditor&) = delete;

    // The editor is handed another object: a typed entry goes into the list it was typed for, a
    // drag under way ends without a report.
    void changerDeCible(
        Liaison<QStringList> tags, ApresChangement apresChangement, Manuels manuels, std::optional<QUuid> cible);
    // The list changed from outside: the chips follow it.
    void actualiser();

    // Removes every keyword equal to `motCle`, with one report when the list changed.
    void retirer(const QString& motCle);
    // A chip starts being dragged: notes the list as it is and offers the keyword as plain text.
    [[nodiscard]] std::unique_ptr<QMimeData> commencerLeDeplacement(const QString& motCle);
    // The drag is over: reports the whole move once when the list differs from when it began.
    void finirLeDeplacement();

    [[nodiscard]] QLineEdit* champ() const;
    // The notice under the entry, shown when a paste was refused.
    [[nodiscard]] QLabel* avis() const;
    [[nodiscard]] QPushButton* boutonAjouter() const;
    [[nodiscard]] QWidget* flux() const;
    [[nodiscard]] QList<PastilleDeMotCle*> pastilles() const;
    [[nodiscard]] std::optional<QString> enDeplacement() const;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    [[nodiscard]] std::shared_ptr<Destination> destinationCourante() const;
    // dejaPris, or the current destination when none was captured.
    [[nodiscard]] std::shared_ptr<Destination> destinationDeLaSaisie() const;
    void validerLaSaisie(const Destination& destination);
    void ajouterLaSaisie();
    // Writes a reordered list and slides the chips to their new places.
    void ecrireEnAnimant(const QStringList& liste);
    void montrerLeDeplacement();
    void glisser(PastilleDeMotCle* pastille);
    // A chip drag ended anywhere but on a chip: the move is reported as on a drop.
    void terminerLeGlisser();
    void surFinDeSaisieAilleurs(QWidget* ancien);

    Liaison<QStringList> tags;
    Affichage affichage;
    ApresChangement apresChangement;
    Manuels manuels;
    std::optional<QUuid> cible;

    std::optional<QString> motEnDeplacement;
    std::optional<std::pair<QStringList, QStringList>> avantDeplacement;
    bool saisit = false;
    std::shared_ptr<Destination> dejaPris;
    std::shared_ptr<RetraitDeMotCle> retrait;

    QWidget* conteneur;
    FlowLayout* disposition;
    QList<PastilleDeMotCle*> puces;
    QLineEdit* saisie;
    QPushButton* ajouter;
    // Keeps control characters out of the entry, and a paste above its bound (refused whole).
    GardeDeSaisie* garde;
    // The entry's text as last kept.
    QString saisieGardee;
};
