// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/ContenuDeConnexion.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Disposition/Filet.h"
#include "Views/Settings/Compte/AccountSettings.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/ChampHaut.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "Views/Settings/Compte/ReglesDuCompte.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The offered-credits notice: the gift and the text in green, in a capsule outlined in green.
class AvisDOffre final : public QWidget {
public:
    // The symbol takes the font of `texte`, so that font must be set before the notice is built.
    // The layout makes the label a child of the notice.
    AvisDOffre(QLabel* texte, QWidget* parent) : QWidget(parent)
    {
        auto* ligne = new QHBoxLayout(this);
        ligne->setContentsMargins(14, 7, 14, 7);
        ligne->setSpacing(6);
        ligne->addWidget(new VueDeSymbole(u"gift.fill"_s, texte->font(), CouleursDuCompte::vert), 0, Qt::AlignVCenter);
        ligne->addWidget(texte, 0, Qt::AlignVCenter);
        // Fixed both ways: the capsule hugs its content and does not stretch across the column.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::avecAlpha(CouleursDuCompte::vert(this), 0.45f), 1.0));
        p.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path; moving in by half a pixel keeps the whole outline
        // inside the widget. A notice of 200 by 40 gives a shape of 199 by 39, with a radius of
        // 19.5 that makes the ends half circles.
        const QRectF forme = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(forme, forme.height() / 2, forme.height() / 2);
    }
};

// The margins are cleared so that nested piles stay aligned on the same edges; only `espacement`
// separates their items.
QVBoxLayout* nouvellePile(QWidget* hote, int espacement)
{
    auto* pile = new QVBoxLayout(hote);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(espacement);
    return pile;
}

// A wrapped, centred label, returned without a parent: the layout it is added to gives it one.
QLabel* note(const QString& texte, StyleDeTexte style = StyleDeTexte::caption)
{
    QLabel* libelle = nouveauLibelle(texte, style);
    libelle->setWordWrap(true);
    libelle->setAlignment(Qt::AlignHCenter);
    return libelle;
}

// Unfolds a widget that is about to show: its height grows from 0 to its own in 0.15 s, easing in
// and out.
void deplier(QWidget* widget)
{
    // Works on the maximum height, which the layout respects, so what lies below is pushed down
    // progressively. Being a child of the widget, the animation cannot outlive it.
    auto* animation = new QPropertyAnimation(widget, "maximumHeight", widget);
    animation->setDuration(150);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0);
    // The target height is fixed at the start, from the size hint of that moment.
    animation->setEndValue(widget->sizeHint().height());
    // Lifts the limit at the end. Otherwise the widget would stay capped at the height computed
    // above, and a text wrapping onto more lines in a narrower column would be clipped.
    QObject::connect(
        animation, &QPropertyAnimation::finished, widget, [widget] { widget->setMaximumHeight(QWIDGETSIZE_MAX); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

ContenuDeConnexion::ContenuDeConnexion(AccountSettings& page, QWidget* parent) : QWidget(parent), page(page)
{
    // No spacing between the steps; the keyring notice brings its own 16 of space above, which
    // disappears with it when it is hidden.
    auto* pile = nouvellePile(this, 0);
    etapeEmail_ = new QWidget(this);
    etapeCode_ = new QWidget(this);
    pile->addWidget(etapeEmail_);
    pile->addWidget(etapeCode_);
    attenteDuTrousseau_ = note(traduire(u"En attente du trousseau de clés… Le bureau peut vous demander d'en choisir ou "
                                        u"d'en saisir le mot de passe."_s),
        StyleDeTexte::callout);
    attenteDuTrousseau_->setContentsMargins(0, 16, 0, 0);
    pile->addWidget(attenteDuTrousseau_);
    construireLEtapeEmail();
    construireLEtapeCode();
    // Comes last, because the function it installs uses the widgets created by the two builders.
    suivre();
}

void ContenuDeConnexion::construireLEtapeEmail()
{
    // Each step has its own `Coloriage`, tied to the step's palette and renewed by the step's
    // appearance hook.
    auto coloriage = std::make_shared<Coloriage>(etapeEmail_);
    auto* pile = nouvellePile(etapeEmail_, 24);

    // Heading.
    auto* entete = new QWidget(etapeEmail_);
    auto* pileEntete = nouvellePile(entete, 10);
    pileEntete->addWidget(new LogoHorizontal(22, entete), 0, Qt::AlignHCenter);
    auto* sloganPile = new QVBoxLayout;
    sloganPile->setSpacing(2);
    const LangueInterface langue = langueCourante();
    // English and Chinese translate the tagline as one sentence on one line, the other languages
    // as two halves on two lines. Each entry is a translation key of its own, so changing the
    // split here also changes the keys looked up.
    const QStringList lignes = langue == LangueInterface::anglais || langue == LangueInterface::chinois
        ? QStringList{u"Des métadonnées de qualité, en toute simplicité."_s}
        : QStringList{u"Des métadonnées de qualité,"_s, u"en toute simplicité."_s};
    for (const QString& ligne : lignes) {
        QLabel* libelle = nouveauLibelle(traduire(ligne), StyleDeTexte::title2, QFont::DemiBold, entete);
        libelle->setAlignment(Qt::AlignHCenter);
        slogan_.append(libelle);
        sloganPile->addWidget(libelle);
    }
    pileEntete->addLayout(sloganPile);
    pile->addWidget(entete);

    // Offered credits.
    texteDeLOffre_ = nouveauLibelle({}, StyleDeTexte::body);
    // The label comes first because the notice reads its font; its text stays empty until `suivre`
    // knows the offer.
    avis_ = new AvisDOffre(texteDeLOffre_, etapeEmail_);
    coloriage->colorer(texteDeLOffre_, CouleursDuCompte::vert);
    pile->addWidget(avis_, 0, Qt::AlignHCenter);

    // Address.
    auto* groupeAdresse = new QWidget(etapeEmail_);
    auto* pileAdresse = nouvellePile(groupeAdresse, 10);
    champEmail_ = new QLineEdit(groupeAdresse);
    champEmail_->setPlaceholderText(traduire(u"Votre adresse électronique"_s));
    // Hints for input methods such as an on-screen keyboard; they do not check what is typed.
    champEmail_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    ChampHaut::appliquer(champEmail_);
    recevoir_ = new BoutonDuCompte(BoutonDuCompte::Genre::proeminent, traduire(u"Recevoir un code"_s),
        StyleDeTexte::body, QFont::DemiBold, groupeAdresse);
    LibelleHaut::appliquer(recevoir_);
    QLabel* noteAdresse = note(
        traduire(u"Vous recevrez un code à six chiffres. Aucun mot de passe à retenir, aucune clé à configurer."_s));
    coloriage->colorer(noteAdresse, CouleursDuCompte::secondaire);
    pileAdresse->addWidget(champEmail_);
    pileAdresse->addWidget(recevoir_);
    pileAdresse->addWidget(noteAdresse);
    pile->addWidget(groupeAdresse);
    // Each change goes to the page, whose value `suivre` reads back. The comparison made there
    // before `setText` keeps the two from answering each other endlessly.
    connect(champEmail_, &QLineEdit::textChanged, this, [this](const QString& texte) { page.setEmail(texte); });
    connect(champEmail_, &QLineEdit::returnPressed, this, [this] { page.envoyerLeCode(); });
    connect(recevoir_, &QPushButton::clicked, this, [this] { page.envoyerLeCode(); });

    // Web sign-ins.
    groupeWeb_ = new QWidget(etapeEmail_);
    auto* pileWeb = nouvellePile(groupeWeb_, 12);
    auto* separation = new QHBoxLayout;
    separation->setSpacing(10);
    QLabel* ou = nouveauLibelle(traduire(u"ou"_s), StyleDeTexte::caption);
    coloriage->colorer(ou, CouleursDuCompte::secondaire);
    separation->addWidget(new Filet, 1, Qt::AlignVCenter);
    separation->addWidget(ou);
    separation->addWidget(new Filet, 1, Qt::AlignVCenter);
    pileWeb->addLayout(separation);
    // Captures by reference, which is fine only because it is called within this function. The
    // symbol is set before `LibelleHaut::appliquer`, which reads the size hint.
    const auto boutonWeb = [&](const QString& texte) {
        auto* bouton
            = new BoutonDuCompte(BoutonDuCompte::Genre::borde, texte, StyleDeTexte::body, QFont::Medium, groupeWeb_);
        // One neutral symbol of ours for every provider: the text names the provider.
        bouton->setSymbole(u"connexion.web"_s);
        LibelleHaut::appliquer(bouton);
        return bouton;
    };
    apple_ = boutonWeb(traduire(u"Continuer avec Apple"_s));
    noteApple_ = note(traduire(u"Vous avez déjà un compte ? Choisissez « Partager mon adresse e-mail » dans la "
                               "fenêtre d'Apple pour le retrouver."_s));
    coloriage->colorer(noteApple_, CouleursDuCompte::secondaire);
    google_ = boutonWeb(traduire(u"Continuer avec Google"_s));
    pileWeb->addWidget(apple_);
    pileWeb->addWidget(noteApple_);
    pileWeb->addWidget(google_);
    pile->addWidget(groupeWeb_);
    connect(apple_, &QPushButton::clicked, this, [this] { page.continuerAvec(FournisseurDeConnexion::apple); });
    connect(google_, &QPushButton::clicked, this, [this] { page.continuerAvec(FournisseurDeConnexion::google); });

    // Referral code.
    auto* groupe = new QWidget(etapeEmail_);
    auto* pileGroupe = nouvellePile(groupe, 8);
    divulgation_ = new BoutonDuCompte(BoutonDuCompte::Genre::simple, traduire(u"J'ai un code de parrainage"_s),
        StyleDeTexte::callout, QFont::Medium, groupe);
    // The colour is given as a function, not as a fixed value; the chevron is set by `suivre`,
    // since it depends on whether the group is open.
    divulgation_->setCouleur(CouleursDuCompte::vert);
    pileGroupe->addWidget(divulgation_, 0, Qt::AlignHCenter);
    groupeParrainage_ = new QWidget(groupe);
    auto* pileParrainage = nouvellePile(groupeParrainage_, 4);
    champParrainage_ = new QLineEdit(groupeParrainage_);
    champParrainage_->setPlaceholderText(traduire(u"Code de parrainage (facultatif)"_s));
    champParrainage_->setFont(police(StyleDeTexte::body));
    StyleDeChamp::appliquer(champParrainage_, 6);
    QLabel* noteParrainage = nouveauLibelle(traduire(u"Seulement à la création de votre compte : un code saisi en "
                                                     "vous reconnectant n'est pas pris en compte."_s),
        StyleDeTexte::caption);
    noteParrainage->setWordWrap(true);
    coloriage->colorer(noteParrainage, CouleursDuCompte::secondaire);
    pileParrainage->addWidget(champParrainage_);
    pileParrainage->addWidget(noteParrainage);
    pileGroupe->addWidget(groupeParrainage_);
    pile->addWidget(groupe);
    // The click only changes the page's state; showing and unfolding the group is left to
    // `suivre`.
    connect(divulgation_, &QPushButton::clicked, this, [this] { page.basculerLeParrainage(); });
    connect(champParrainage_, &QLineEdit::textChanged, this,
        [this](const QString& texte) { page.setCodeParrainInscription(texte); });

    // The captured pointer keeps the colours alive after this builder returns.
    suivreLApparence(etapeEmail_, [coloriage] { coloriage->appliquer(); });
}

void ContenuDeConnexion::construireLEtapeCode()
{
    auto coloriage = std::make_shared<Coloriage>(etapeCode_);
    auto* pile = nouvellePile(etapeCode_, 20);

    auto* entete = new QWidget(etapeCode_);
    auto* pileEntete = nouvellePile(entete, 6);
    QLabel* titre = note(traduire(u"Vérifiez votre boîte de réception"_s), StyleDeTexte::title2);
    // `note` takes no weight, so the semibold title font is set afterwards.
    titre->setFont(police(StyleDeTexte::title2, QFont::DemiBold));
    adresseEnAttente_ = note({}, StyleDeTexte::body);
    coloriage->colorer(adresseEnAttente_, CouleursDuCompte::secondaire);
    pileEntete->addWidget(titre);
    pileEntete->addWidget(adresseEnAttente_);
    pile->addWidget(entete);

    auto* groupe = new QWidget(etapeCode_);
    auto* pileGroupe = nouvellePile(groupe, 10);
    champCode_ = new QLineEdit(groupe);
    champCode_->setPlaceholderText(traduire(u"Code à six chiffres"_s));
    champCode_->setAlignment(Qt::AlignHCenter);
    // Asks input methods for digits and not to retain what is typed. Nothing here restricts the
    // text itself: it reaches the page as typed.
    champCode_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    ChampHaut::appliquer(champCode_);
    valider_ = new BoutonDuCompte(
        BoutonDuCompte::Genre::proeminent, traduire(u"Valider"_s), StyleDeTexte::body, QFont::DemiBold, groupe);
    LibelleHaut::appliquer(valider_);
    QLabel* noteCode = note(traduire(u"Le code est valable dix minutes."_s));
    coloriage->colorer(noteCode, CouleursDuCompte::secondaire);
    pileGroupe->addWidget(champCode_);
    pileGroupe->addWidget(valider_);
    pileGroupe->addWidget(noteCode);
    pile->addWidget(groupe);

    changer_ = new BoutonDuCompte(
        BoutonDuCompte::Genre::simple, traduire(u"Changer d'adresse"_s), StyleDeTexte::caption, {}, etapeCode_);
    pile->addWidget(changer_, 0, Qt::AlignHCenter);

    connect(champCode_, &QLineEdit::textChanged, this, [this](const QString& texte) { page.setCode(texte); });
    connect(champCode_, &QLineEdit::returnPressed, this, [this] { page.verifier(); });
    connect(valider_, &QPushButton::clicked, this, [this] { page.verifier(); });
    connect(changer_, &QPushButton::clicked, this, [this] { page.changerDAdresse(); });

    suivreLApparence(etapeCode_, [coloriage] { coloriage->appliquer(); });
}

void ContenuDeConnexion::suivre()
{
    // Brings every widget in line with the page and the account on each evaluation, so it must be
    // harmless to repeat: fields are written only when they differ, and focus and unfolding happen
    // only on a transition.
    suivreEnContinu(this, [this] {
        const PVAccount& compte = page.account();
        const bool attente = compte.awaitingCode();
        const bool occupe = compte.isWorking();
        attenteDuTrousseau_->setVisible(compte.attenteDuTrousseau());
        // Opposite conditions on one value: exactly one of the two steps is shown. This comes
        // before the focus request, so that the code field's step is already shown when it is
        // asked for.
        etapeEmail_->setVisible(!attente);
        etapeCode_->setVisible(attente);
        // The code step takes the keyboard where the user types next: into the code field.
        if (attente && !codeMontre)
            champCode_->setFocus(Qt::OtherFocusReason);
        // Remembered so that focus is taken only on entering the code step. Without it, a later
        // evaluation would pull the keyboard back from wherever the user had moved it. Leaving the
        // step resets it, so the next code takes the focus again.
        codeMontre = attente;

        // An offer not known yet counts as 0 and hides the notice, as does an offer of 0.
        const qint64 offerts = compte.creditsOfferts().value_or(0);
        avis_->setVisible(offerts >= 1);
        texteDeLOffre_->setText(formaterSelonLeNombre(offerts, u"%d crédit offert à la création de votre compte."_s,
            u"%d crédits offerts à la création de votre compte."_s));
        // The notice keeps its ideal size.
        avis_->adjustSize();

        const bool apple = compte.appleDisponible();
        const bool google = compte.googleDisponible();
        groupeWeb_->setVisible(apple || google);
        apple_->setVisible(apple);
        noteApple_->setVisible(apple);
        google_->setVisible(google);
        // While a request runs the buttons are disabled, not hidden, so the column does not jump.
        apple_->setEnabled(!occupe);
        google_->setEnabled(!occupe);

        // `setText` moves the cursor to the end and clears the undo history. Written without this
        // test, a letter typed in the middle of the address would send the cursor to its end.
        if (champEmail_->text() != page.email())
            champEmail_->setText(page.email());
        recevoir_->setEnabled(ReglesDuCompte::peutDemanderUnCode(page.email(), occupe));

        const bool ouvert = page.parrainageOuvert();
        const QString& parrain = page.codeParrainInscription();
        divulgation_->setSymbole(ouvert ? u"chevron.down"_s : u"chevron.right"_s);
        // A code already entered keeps the group shown even when it is folded, so a code that is
        // going to count is not hidden from the user.
        const bool montre = ouvert || !parrain.isEmpty();
        // `isHidden` tells whether the group itself was hidden, whereas `isVisible` is also false
        // when a parent is not shown. Coming back from the code step therefore does not unfold an
        // open group again. Tested before `setVisible`, which changes the answer, and so that the
        // height limit is in place when the group appears.
        if (montre && groupeParrainage_->isHidden())
            deplier(groupeParrainage_);
        groupeParrainage_->setVisible(montre);
        // Same precaution as for the address: the cursor stays put while the user types.
        if (champParrainage_->text() != parrain)
            champParrainage_->setText(parrain);

        // The address comes from the account's pending request, not from the e-mail field's text.
        adresseEnAttente_->setText(formaterTraduit(u"Un code vient d'être envoyé à %@."_s, {compte.pendingEmail()}));
        // Also carries changes made by the page itself into the field, such as a code it has
        // emptied.
        if (champCode_->text() != page.code())
            champCode_->setText(page.code());
        // Depends on the page's code and on the running request, so the button is reconsidered at
        // each keystroke and when a request starts or ends.
        valider_->setEnabled(ReglesDuCompte::peutValider(page.code(), occupe));
    });
}
