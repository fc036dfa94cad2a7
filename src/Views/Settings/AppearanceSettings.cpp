// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/AppearanceSettings.h"

#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/GroupeDeRadios.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/ReglagesMisesAJour.h"
#include "platform/Observation/SuiviContinu.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the interface settings page and the text fields for its default values. A keystroke goes
// through `ecrire` straight into the settings, while leaving the field runs `conclure`, which
// compares the four texts with `annoncees` and posts a notice if they differ. `construire` makes
// the controls and stores in `retraductions` one closure per translatable part; a language change
// replays these instead of rebuilding. The open tabs are kept in a static list and share the state
// of the last notice, so one change is posted once.
ChampValeurParDefaut::ChampValeurParDefaut(QString texte, const QString& invite,
    std::function<void(const QString&)> ecrire, std::function<void()> conclure, QWidget* parent)
    : QLineEdit(std::move(texte), parent), conclure(std::move(conclure))
{
    setPlaceholderText(invite);
    setFixedWidth(largeur);
    StyleDeChamp::appliquer(this, 6);
    // `textEdited` is emitted for the user's edits and not for `setText`, so a field refreshed
    // from the settings does not write them back.
    connect(this, &QLineEdit::textEdited, this, std::move(ecrire));
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // The bare name would mean the constructor's parameter, which has been moved from;
        // `this->` reaches the member, which `detacher` may have emptied since.
        if (this->conclure)
            this->conclure();
    });
}

void ChampValeurParDefaut::focusOutEvent(QFocusEvent* evenement)
{
    QLineEdit::focusOutEvent(evenement);
    // The window going to the background or a menu opening keeps the focus in the field.
    if (conclure && evenement->reason() != Qt::ActiveWindowFocusReason && evenement->reason() != Qt::PopupFocusReason)
        conclure();
}

void ChampValeurParDefaut::hideEvent(QHideEvent* evenement)
{
    // Hiding a field that has the focus can also take the focus away, so `conclure` may run twice.
    // The second run finds the texts equal to `annoncees` and posts nothing.
    QLineEdit::hideEvent(evenement);
    // Leaving the screen: another tab, the window closed; a minimised window is no such leave.
    if (conclure && !evenement->spontaneous())
        conclure();
}

namespace {

// The default pseudonym, credit, source and copyright, in the order of the tab's fields.
std::array<QString, 4> textesParDefaut(const AppSettings& r)
{
    // This order is a contract: the same index serves `rangees`, `champs_` and `annoncees`.
    return {r.defaultPseudonym(), r.defaultCredit(), r.defaultSource(), r.defaultCopyright()};
}

// A caption on the left, a control on the right.
QWidget* ligne(QLabel* libelle, QWidget* controle)
{
    // The layout makes both widgets children of `rangee`; the row itself has no parent until the
    // caller places it.
    auto* rangee = new QWidget;
    auto* disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(libelle);
    disposition->addStretch(1);
    disposition->addWidget(controle);
    return rangee;
}

} // namespace

AppearanceSettings::AppearanceSettings(
    AppSettings& settings, MisesAJour& misesAJour, SectionDesinstallation::Entrees desinstallation, QWidget* parent)
    : QScrollArea(parent), settings(settings), misesAJour(misesAJour),
      entreesDeDesinstallation(std::move(desinstallation)), annoncees(textesParDefaut(settings))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to what it holds.
    setFocusPolicy(Qt::NoFocus);
    // The palette is changed on the viewport, since that is the widget that paints the area behind
    // the page.
    suivreLApparence(this, [this] {
        QPalette p = viewport()->palette();
        p.setColor(QPalette::Window, Palette::couleur(CouleurDePalette::fond, this));
        viewport()->setPalette(p);
        viewport()->setAutoFillBackground(true);
    });
    // Retitled in place in a new interface language: the controls, their values and the keyboard's
    // place stay; the settings window keeps the page (pageQuiSeRetraduit).
    setProperty(pageQuiSeRetraduit, true);
    // The language is read before the branches, so every pass reads it. A pass that finds no page
    // yet queues `construire`; when that call comes after the direct one below, the page exists in
    // the same language and the test at the top of `construire` ends it.
    suivreEnContinu(this, [this] {
        const LangueInterface langue = this->settings.langueInterface();
        if (widget() == nullptr)
            QMetaObject::invokeMethod(
                this, [this] { construire(); }, Qt::QueuedConnection);
        else if (langue != langueConstruite)
            retraduire();
    });
    construire();
    ouvertes().append(this);
}

AppearanceSettings::~AppearanceSettings()
{
    // The fields are children, deleted by the base destructor once this class's own members are
    // gone. They are detached first, because a hide or a focus loss at that stage would call back
    // into a tab already half destroyed. The last notice goes out while the members still exist.
    ouvertes().removeOne(this);
    for (ChampValeurParDefaut* champ : std::as_const(champs_))
        champ->detacher();
    annoncerLesValeursChangees();
}

QList<AppearanceSettings*>& AppearanceSettings::ouvertes()
{
    // The list does not own the tabs: the constructor adds each one and the destructor removes it,
    // so no pointer here outlives its tab.
    static QList<AppearanceSettings*> tabs;
    return tabs;
}

void AppearanceSettings::annoncerPartout()
{
    // With two tabs over the same settings, the first one posts and updates the `annoncees` of the
    // other, which then finds nothing to post.
    for (AppearanceSettings* tab : std::as_const(ouvertes()))
        tab->annoncerLesValeursChangees();
}

void AppearanceSettings::annoncerLesValeursChangees()
{
    std::array<QString, 4> actuelles = textesParDefaut(settings);
    if (actuelles == annoncees)
        return;
    // One notice for every tab open over the same settings.
    for (AppearanceSettings* tab : std::as_const(ouvertes()))
        if (&tab->settings == &settings)
            tab->annoncees = actuelles;
    // Set apart from the loop because the destructor calls this after the tab has left the list.
    // The state is up to date before the notice is posted, so a listener that leads back here
    // finds no difference.
    annoncees = std::move(actuelles);
    ValeursParDefautChangees::poster();
}

QList<GroupeDeReglages*> AppearanceSettings::groupes() const
{
    // Direct children only: the groups sit immediately under the page, and a group nested deeper
    // in a section is not counted. Before the page exists the list is empty.
    return widget() != nullptr ? widget()->findChildren<GroupeDeReglages*>(Qt::FindDirectChildrenOnly)
                               : QList<GroupeDeReglages*>{};
}

void AppearanceSettings::retraduire()
{
    // Recorded before the closures run, so that the next pass of the language tracking sees no
    // difference and does not replay them.
    langueConstruite = settings.langueInterface();
    for (const std::function<void()>& retraduction : retraductions)
        retraduction();
}

void AppearanceSettings::construire()
{
    // Makes a repeated call harmless: a page already built in the current language is kept with
    // its controls.
    if (widget() != nullptr && settings.langueInterface() == langueConstruite)
        return;
    // The lists and closures hold plain pointers to the controls of the page, so they are emptied
    // before new controls are made.
    langueConstruite = settings.langueInterface();
    themes_.clear();
    champs_.clear();
    retraductions.clear();
    // A text of the page in the interface language, set again in a new one.
    const auto traduit = [this](auto* vue, const char16_t* francais) {
        // The closure keeps the pointer to the French text, not a copy. It has to be a string
        // literal, or something else that lives as long as the page.
        const auto poser = [vue, francais] { vue->setText(traduire(QString::fromUtf16(francais))); };
        poser();
        retraductions.emplace_back(poser);
        return vue;
    };
    const auto libelle
        = [&traduit](const char16_t* francais) { return traduit(nouveauLibelle({}, StyleDeTexte::body), francais); };
    const auto groupeTraduit = [&traduit](const char16_t* francais, QWidget* dans) {
        auto* nouveau = new GroupeDeReglages(traduire(QString::fromUtf16(francais)), dans);
        traduit(nouveau->entete(), francais);
        return nouveau;
    };
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(18);

    auto* interface = groupeTraduit(u"Interface", contenu);
    // The names of the languages are not registered in `retraductions`: `nomPropre` is given the
    // language alone, and the titles stay as they are when the interface changes.
    QList<ChoixDeMenu> langues;
    for (const LangueInterface l : {LangueInterface::francais, LangueInterface::anglais, LangueInterface::allemand,
             LangueInterface::espagnol, LangueInterface::chinois})
        langues.append({QVariant::fromValue(l), Langues::nomPropre(l)});
    langue_ = new MenuDeroulant(QVariant::fromValue(settings.langueInterface()), langues, false);
    connect(langue_, &MenuDeroulant::selectionModifiee, this,
        [this](const QVariant& valeur) { settings.setLangueInterface(valeur.value<LangueInterface>()); });
    interface->ajouter(ligne(libelle(u"Langue de l'interface"), langue_));
    auto* theme = new QWidget;
    auto* options = new QVBoxLayout(theme);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(4);
    options->addWidget(libelle(u"Thème"));
    auto* groupe = new QButtonGroup(theme);
    // The rank matters: the tracking at the end of this method picks the button by index, 0 for
    // the system, 1 for light and 2 for dark.
    const std::pair<const char16_t*, QString> valeurs[] = {
        {u"Automatique (système)", QStringLiteral("system")},
        {u"Clair", QStringLiteral("light")},
        {u"Sombre", QStringLiteral("dark")},
    };
    for (const auto& [francais, valeur] : valeurs) {
        auto* option = traduit(new QRadioButton, francais);
        groupe->addButton(option);
        // As wide as its label: the focus ring goes round the label.
        options->addWidget(option, 0, Qt::AlignLeft);
        themes_.append(option);
        // `clicked` answers the user only; `setChecked` does not emit it, so following the
        // settings never writes them. The value is copied because `valeurs` is gone when the
        // method returns.
        connect(option, &QRadioButton::clicked, this, [this, valeur = valeur] { settings.setAppearance(valeur); });
    }
    GroupeDeRadios::unSeulArret(*groupe);
    interface->ajouter(theme);
    colonne->addWidget(interface);

    auto* defauts = groupeTraduit(u"Valeurs par défaut", contenu);
    using Ecriture = void (*)(AppSettings&, const QString&);
    // The rows follow the order of `textesParDefaut`. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const std::pair<const char16_t*, Ecriture> rangees[] = {
        {u"Auteur", [](AppSettings& r, const QString& t) { r.setDefaultPseudonym(t); }},
        {u"Crédit", [](AppSettings& r, const QString& t) { r.setDefaultCredit(t); }},
        {u"Source", [](AppSettings& r, const QString& t) { r.setDefaultSource(t); }},
        {u"Copyright", [](AppSettings& r, const QString& t) { r.setDefaultCopyright(t); }},
    };
    const std::array<QString, 4> actuels = textesParDefaut(settings);
    const QString sansInvite;
    for (int i = 0; i < 4; ++i) {
        const Ecriture ecriture = rangees[i].second;
        // The function pointer is captured by value, since the array it comes from is local to
        // this method.
        std::function<void(const QString&)> ecrire
            = [this, ecriture](const QString& texte) { ecriture(settings, texte); };
        auto* champ = new ChampValeurParDefaut(
            actuels[size_t(i)], sansInvite, std::move(ecrire), [this] { annoncerLesValeursChangees(); });
        champs_.append(champ);
        defauts->ajouter(ligne(libelle(rangees[i].first), champ));
    }
    colonne->addWidget(defauts);

    misesAJour_ = new ReglagesMisesAJour(misesAJour, contenu);
    // The section sets its own texts again, so one closure covers all of it.
    retraductions.emplace_back([section = misesAJour_] { section->retraduire(); });
    colonne->addWidget(misesAJour_);
    desinstallation_ = new SectionDesinstallation(entreesDeDesinstallation, contenu);
    retraductions.emplace_back([section = desinstallation_] { section->retraduire(); });
    colonne->addWidget(desinstallation_);

    auto* aPropos = groupeTraduit(u"À propos", contenu);
    auto* pied = new QWidget;
    auto* piedColonne = new QVBoxLayout(pied);
    piedColonne->setContentsMargins(0, 6, 0, 0);
    piedColonne->setSpacing(6);
    piedColonne->addWidget(new LogoHorizontal(24), 0, Qt::AlignLeft);
    auto* version = nouveauLibelle({}, StyleDeTexte::caption);
    // The text is a translated format filled with the version, which `traduit` cannot set; it
    // therefore has its own closure, run once now and again for each new language.
    const auto numeroter
        = [version] { version->setText(formaterTraduit(QStringLiteral("Version %@"), {texteDeVersion()})); };
    numeroter();
    retraductions.emplace_back(numeroter);
    piedColonne->addWidget(version);
    aPropos->setPied(pied);
    colonne->addWidget(aPropos);
    colonne->addStretch(1);
    suivreLApparence(
        contenu, [contenu, version] { colorerLeTexte(version, Palette::texteSecondaire(contenu->palette())); });

    // The controls follow the settings when they change elsewhere (the account's synchronisation).
    suivreEnContinu(contenu, [this, langue = langue_, themes = themes_, champs = champs_] {
        langue->setSelection(QVariant::fromValue(settings.langueInterface()));
        const QString apparence = settings.appearance();
        // A value other than "light" or "dark" selects button 0, the automatic theme.
        const int choisi = apparence == u"light" ? 1 : apparence == u"dark" ? 2 : 0;
        themes[choisi]->setChecked(true);
        const std::array<QString, 4> textes = textesParDefaut(settings);
        for (int i = 0; i < 4; ++i) {
            // A text set elsewhere comes with its own notice.
            if (champs[i]->text() != textes[size_t(i)]) {
                // Done only when the texts differ, because `setText` moves the cursor to the end.
                // While the user types, the setting already equals the field, and the cursor stays
                // where it is.
                champs[i]->setText(textes[size_t(i)]);
                // Only this text counts as announced; another field typed in and not yet left
                // keeps its pending notice.
                annoncees[size_t(i)] = textes[size_t(i)];
            }
        }
    });
    // The scroll area takes ownership of the page here and deletes the one it held before, if
    // there was one.
    setWidget(contenu);
}
