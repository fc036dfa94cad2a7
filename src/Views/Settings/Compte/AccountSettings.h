// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/CreditPack.h"
#include "Service/FournisseurDeConnexion.h"
#include "Service/PurchaseRecord.h"
#include "platform/Observation/ChampsObserves.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BlocDeDeconnexion;
class BlocDuTrousseauVerrouille;
class CarteDeParrainage;
class CarteDesPacks;
class CarteDuSolde;
class ContenuDeConnexion;
class LigneDErreurDuCompte;
class PVAccount;
class QMessageBox;
class QScrollArea;
class QStackedWidget;
class QUrl;

// The page of the settings window's "Compte" tab: the sign-in column while no account is signed
// in, the account column (balance, packs and purchases, referral, sign-out) once one is, switched
// as soon as the account's `isSignedIn` changes. Each time the page comes on screen it reads the
// account, then the offer's packs, then the referral facts, in one task that leaving the screen
// cancels; after a sign-in it reads the packs and the referral again. A sign-out forgets what the
// page showed of that account (purchases, history, copy mark, result of closing other devices).
//
// Its own fields start empty each time the page is made, and are observed: the blocks follow them
// and the account through the change feeds. Every request the page starts belongs to it: a page
// destroyed cancels them, and no reply touches a page that is gone. Main thread only.
class AccountSettings : public QWidget {
    Q_OBJECT
public:
    // Opens an address in the user's default program for it (the browser, the mail program).
    using Navigateur = std::function<bool(const QUrl&)>;

    enum class Champ : int {
        email,
        code,
        packs,
        purchases,
        showPurchases,
        demandeDeconnexionAutres,
        bilanAutresMac,
        codeParrainInscription,
        codeCopie,
        parrainageOuvert,
    };

    // `account` outlives the page. `navigateur` opens the payment pages and the shared e-mail (the
    // desktop's default programs when empty).
    explicit AccountSettings(PVAccount& account, Navigateur navigateur = {}, QWidget* parent = nullptr);
    ~AccountSettings() override;

    static constexpr int largeurDeConnexion = 340;
    static constexpr int largeurDuCompte = 560;

    [[nodiscard]] PVAccount& account() const { return account_; }

    [[nodiscard]] const QString& email() const;
    void setEmail(const QString& valeur);
    [[nodiscard]] const QString& code() const;
    void setCode(const QString& valeur);
    [[nodiscard]] const QList<CreditPack>& packs() const;
    void setPacks(const QList<CreditPack>& valeur);
    [[nodiscard]] const QList<PurchaseRecord>& purchases() const;
    void setPurchases(const QList<PurchaseRecord>& valeur);
    [[nodiscard]] bool showPurchases() const;
    void setShowPurchases(bool valeur);
    [[nodiscard]] bool demandeDeconnexionAutres() const;
    void setDemandeDeconnexionAutres(bool valeur);
    [[nodiscard]] const std::optional<QString>& bilanAutresMac() const;
    void setBilanAutresMac(const std::optional<QString>& valeur);
    [[nodiscard]] const QString& codeParrainInscription() const;
    void setCodeParrainInscription(const QString& valeur);
    [[nodiscard]] bool codeCopie() const;
    void setCodeCopie(bool valeur);
    [[nodiscard]] bool parrainageOuvert() const;
    void setParrainageOuvert(bool valeur);

    // What the buttons run.
    void envoyerLeCode();
    void verifier();
    void changerDAdresse();
    void continuerAvec(FournisseurDeConnexion fournisseur);
    void basculerLeParrainage();
    void actualiser();
    void acheter(const QString& packId);
    void basculerLHistorique();
    void copierLeCode();
    void envoyerParCourriel();
    void copierLeMessage();
    void seDeconnecter();
    void deconnecterLesAutres();
    void deverrouillerLeTrousseau();

    // The parts, for the settings window's tests and the tutorial's previews.
    [[nodiscard]] QStackedWidget* pile() const { return pile_; }
    [[nodiscard]] QScrollArea* defilementDeConnexion() const { return defilementDeConnexion_; }
    [[nodiscard]] QScrollArea* defilementDuCompte() const { return defilementDuCompte_; }
    [[nodiscard]] QWidget* pageDeConnexion() const { return pageDeConnexion_; }
    [[nodiscard]] QWidget* colonneDuCompte() const { return colonneDuCompte_; }
    [[nodiscard]] ContenuDeConnexion* contenuDeConnexion() const { return connexion_; }
    [[nodiscard]] BlocDuTrousseauVerrouille* blocDuTrousseauVerrouille() const { return trousseauVerrouille_; }
    [[nodiscard]] CarteDuSolde* carteDuSolde() const { return solde_; }
    [[nodiscard]] CarteDesPacks* carteDesPacks() const { return packs_; }
    [[nodiscard]] CarteDeParrainage* carteDeParrainage() const { return parrainage_; }
    [[nodiscard]] BlocDeDeconnexion* blocDeDeconnexion() const { return deconnexion_; }
    [[nodiscard]] LigneDErreurDuCompte* ligneDErreurDuCompte() const { return ligneDuCompte_; }
    [[nodiscard]] LigneDErreurDuCompte* ligneDErreurDeConnexion() const { return ligneDeConnexion_; }
    // The confirmation before other devices are signed out, while it is presented.
    [[nodiscard]] QMessageBox* confirmation() const;
    // Whether the task started when the page came on screen is still running.
    [[nodiscard]] bool chargeEnCours() const;

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    struct Taches;

    void construireLaConnexion();
    void construireLeCompte();
    void suivreLaConnexion();
    void presenterLaConfirmation(bool presentee);
    void oublierLeCompte();
    void chargerLOffreEtLeParrainage();
    [[nodiscard]] bool ouvrir(const QUrl& adresse) const;

    PVAccount& account_;
    Navigateur navigateur;
    std::unique_ptr<Taches> taches;
    bool surLEcran = false;
    std::optional<bool> etaitConnecte;
    // Sign-outs seen so far: a reply read for an account that has since signed out is dropped.
    quint64 sorties = 0;

    QString email_;
    QString code_;
    QList<CreditPack> offre_;
    QList<PurchaseRecord> purchases_;
    bool showPurchases_ = false;
    bool demandeDeconnexionAutres_ = false;
    std::optional<QString> bilanAutresMac_;
    QString codeParrainInscription_;
    bool codeCopie_ = false;
    bool parrainageOuvert_ = false;
    ChampsObserves<Champ> champs;

    QStackedWidget* pile_ = nullptr;
    QScrollArea* defilementDeConnexion_ = nullptr;
    QScrollArea* defilementDuCompte_ = nullptr;
    QWidget* pageDeConnexion_ = nullptr;
    QWidget* colonneDuCompte_ = nullptr;
    ContenuDeConnexion* connexion_ = nullptr;
    BlocDuTrousseauVerrouille* trousseauVerrouille_ = nullptr;
    CarteDuSolde* solde_ = nullptr;
    CarteDesPacks* packs_ = nullptr;
    CarteDeParrainage* parrainage_ = nullptr;
    BlocDeDeconnexion* deconnexion_ = nullptr;
    LigneDErreurDuCompte* ligneDuCompte_ = nullptr;
    LigneDErreurDuCompte* ligneDeConnexion_ = nullptr;
    QMessageBox* confirmation_ = nullptr;
};
