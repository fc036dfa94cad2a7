// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/TestDeConnexion.h"
#include "Views/Sheets/Export/BrouillonDeServeur.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

class ServeursDEnvoi;

// The servers sheet's state and operations, without a window: the drafts of every saved server
// and its secrets, the selection, the last test's result and the problem line. Nothing reaches
// the server list or the vault before enregistrer().
class EditeurDeBrouillons {
public:
    // What enregistrer() did.
    enum class Issue : std::uint8_t {
        enregistre, // saved: the page closes
        incomplet,  // a draft lacks something: selected, its message in `probleme`, nothing saved
        refuse,     // the list was saved but the vault refused secrets: the reasons in `probleme`
    };

    // Copies every saved server and the secrets the vault reads for it (empty when it reads none).
    void charger(ServeursDEnvoi& serveurs);

    [[nodiscard]] const QList<BrouillonDeServeur>& brouillons() const { return brouillons_; }
    [[nodiscard]] const std::optional<QUuid>& selection() const { return selection_; }
    [[nodiscard]] const std::optional<QString>& probleme() const { return probleme_; }
    [[nodiscard]] const std::optional<TestDeConnexion::Bilan>& test() const { return test_; }
    [[nodiscard]] bool testEnCours() const { return testEnCours_; }
    // The selected draft's index, or none.
    [[nodiscard]] std::optional<qsizetype> indexDeLaSelection() const;
    [[nodiscard]] const BrouillonDeServeur* brouillonChoisi() const;

    // Each returns whether the selection changed (the sheet then stops a running test).
    bool choisir(const std::optional<QUuid>& id);
    bool ajouter();
    bool supprimer();
    // Replaces the selected draft by the form's copy (same identifier).
    void modifier(const BrouillonDeServeur& brouillon);

    // The selection changed: the result goes, a running test is forgotten.
    void arreterLeTest();
    // Before a test: the copy to test, or none with the validation message in `probleme`.
    [[nodiscard]] std::optional<BrouillonDeServeur> commencerLeTest();
    // A test of the draft `id` came back.
    void recevoirLeTest(const QUuid& id, const TestDeConnexion::Bilan& bilan);
    // The user accepted the host key the last test showed: it goes into the selected draft.
    // False when there is none to accept.
    bool accepterLEmpreinte();

    // Validates every draft, then saves them in one call: the records in order, and only the
    // secrets the user typed or changed (a server given none keeps what the vault holds, so
    // secrets that could not be read at opening are never erased).
    Issue enregistrer(ServeursDEnvoi& serveurs);

    // Whether the list shows "Mot de passe à saisir" for the draft: a saved server whose draft has
    // no secret at all while its protocol needs one (judged from what was read at opening: the
    // vault is not asked again).
    [[nodiscard]] bool secretManquant(const BrouillonDeServeur& brouillon) const;

    // The secrets passed to the save for the current drafts.
    [[nodiscard]] QHash<QUuid, SecretsDuServeur> secretsAEnregistrer() const;

private:
    QList<BrouillonDeServeur> brouillons_;
    // The secrets as read at opening (or as last saved), by identifier.
    QHash<QUuid, SecretsDuServeur> secretsLus;
    std::optional<QUuid> selection_;
    std::optional<QString> probleme_;
    std::optional<TestDeConnexion::Bilan> test_;
    bool testEnCours_ = false;
};
