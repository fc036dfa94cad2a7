// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/CompteurRoulant.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

// Draws a line of text character by character and animates the passage from one text to the next.
// setText pairs the characters of the two texts through appariement and starts the animation,
// whose ticks move avance from 0 to 1 and ask for a repaint. paintEvent then places each character
// from avance, depuis and the text being left. Those three must change together, and ancien_ is
// empty outside a roll, which is how painting knows that nothing moves.
CompteurRoulant::CompteurRoulant(QWidget* parent) : QWidget(parent), roulement_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    roulement_->setDuration(dureeDuRoulementMs);
    roulement_->setEasingCurve(QEasingCurve::OutCubic);
    roulement_->setStartValue(0.0);
    roulement_->setEndValue(1.0);
    connect(roulement_, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        avance = valeur.toDouble();
        update();
    });
    connect(roulement_, &QVariantAnimation::finished, this, [this] {
        ancien_.clear();
        avance = 1;
        update();
    });
}

bool CompteurRoulant::roule() const
{
    return roulement_->state() == QAbstractAnimation::Running;
}

int CompteurRoulant::largeurDuCaractere(const QFontMetrics& mesures, QChar caractere)
{
    if (!caractere.isDigit())
        return mesures.horizontalAdvance(caractere);
    int plusLarge = 0;
    for (char16_t chiffre = u'0'; chiffre <= u'9'; ++chiffre)
        plusLarge = std::max(plusLarge, mesures.horizontalAdvance(QChar(chiffre)));
    // isDigit also accepts digits of other scripts, which the loop over 0 to 9 did not measure;
    // the character's own width keeps them from being cut short.
    return std::max(plusLarge, mesures.horizontalAdvance(caractere));
}

int CompteurRoulant::largeurDuTexte(const QFontMetrics& mesures, const QString& texte)
{
    int largeur = 0;
    for (const QChar c : texte)
        largeur += largeurDuCaractere(mesures, c);
    return largeur;
}

namespace {

// A run of the text: a number (digits, and the group separators between them) or what lies
// between numbers.
struct Morceau {
    // The run covers debut up to, but not including, fin.
    qsizetype debut = 0;
    qsizetype fin = 0;
    bool nombre = false;
};

QList<Morceau> morceaux(const QString& texte)
{
    QList<Morceau> liste;
    qsizetype i = 0;
    while (i < texte.size()) {
        // The first character decides the kind of run, and the matching loop below accepts that
        // same character, so each pass moves forward and the outer loop ends.
        Morceau m{i, i, texte[i].isDigit()};
        if (m.nombre) {
            // A separator belongs to the number when a digit follows it ("1 000", "1,000").
            while (m.fin < texte.size()
                && (texte[m.fin].isDigit()
                    || (m.fin + 1 < texte.size() && texte[m.fin + 1].isDigit() && !texte[m.fin].isLetter()
                        && texte[m.fin] != u' ')))
                ++m.fin;
        } else {
            while (m.fin < texte.size() && !texte[m.fin].isDigit())
                ++m.fin;
        }
        liste.append(m);
        i = m.fin;
    }
    return liste;
}

} // namespace

QList<qsizetype> CompteurRoulant::appariement(const QString& ancien, const QString& nouveau)
{
    const QList<Morceau> a = morceaux(ancien);
    const QList<Morceau> n = morceaux(nouveau);
    // With a different number of runs the texts cannot share the same words, and the loop below
    // could not index both lists by k.
    if (a.size() != n.size() || a.isEmpty())
        return {};
    QList<qsizetype> paires(nouveau.size(), -1);
    for (qsizetype k = 0; k < n.size(); ++k) {
        if (a[k].nombre != n[k].nombre)
            return {};
        // The words must be identical, and each of their characters is then paired with its twin,
        // wherever a longer number has pushed it.
        if (!n[k].nombre) {
            if (QStringView(ancien).mid(a[k].debut, a[k].fin - a[k].debut)
                != QStringView(nouveau).mid(n[k].debut, n[k].fin - n[k].debut))
                return {};
            for (qsizetype i = n[k].debut; i < n[k].fin; ++i)
                paires[i] = a[k].debut + (i - n[k].debut);
            continue;
        }
        // Numbers from their last digit.
        for (qsizetype i = n[k].fin - 1, j = a[k].fin - 1; i >= n[k].debut; --i, --j)
            paires[i] = j >= a[k].debut ? j : -1;
    }
    // From "9 sur 12" to "10 sur 12" the pairs are -1, 0, 1, 2, 3, 4, 5, 6, 7: the 0 rolls from
    // the 9 and the leading 1 has no origin.
    return paires;
}

void CompteurRoulant::setText(const QString& texte)
{
    // Setting the same text again leaves a roll in progress undisturbed.
    if (texte == texte_)
        return;
    const QString avant = std::exchange(texte_, texte);
    // Stopping early does not emit finished, so the fields of the previous roll are overwritten
    // below. A change in mid-roll starts from the full previous text, not from the half-drawn
    // state.
    roulement_->stop();
    depuis = avant.isEmpty() ? QList<qsizetype>() : appariement(avant, texte);
    const bool rouler = !depuis.isEmpty();
    ancien_ = rouler ? avant : QString();
    avance = rouler ? 0 : 1;
    // Going from 12 to 13 keeps the width, so the layout is asked again only when the size hint
    // really changes.
    if (largeurDuTexte(fontMetrics(), avant) != largeurDuTexte(fontMetrics(), texte))
        updateGeometry();
    if (rouler)
        roulement_->start();
    update();
}

QSize CompteurRoulant::sizeHint() const
{
    const QFontMetrics mesures = fontMetrics();
    return {largeurDuTexte(mesures, texte_), mesures.height()};
}

void CompteurRoulant::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics mesures = fontMetrics();
    const int hauteur = mesures.height();
    const int base = (height() - hauteur) / 2 + mesures.ascent();
    const auto dessiner = [&](QChar caractere, int x, int largeur, int decalage, double opacite) {
        p.setOpacity(opacite);
        const int dedans = (largeur - mesures.horizontalAdvance(caractere)) / 2;
        p.drawText(QPoint(x + dedans, base + decalage), QString(caractere));
    };
    // With a height of 20 and avance at 0.25, the old character is 5 up at opacity 0.75 and the
    // new one 15 below its place at 0.25.
    const int monte = -int(std::lround(avance * hauteur));
    const int vient = int(std::lround((1 - avance) * hauteur));
    // The size test guards the reading of depuis[i] for each character of the new text.
    const bool roule = !ancien_.isEmpty() && depuis.size() == texte_.size();
    QList<bool> repris(ancien_.size(), false);
    int x = (width() - largeurDuTexte(mesures, texte_)) / 2;
    for (qsizetype i = 0; i < texte_.size(); ++i) {
        const QChar c = texte_[i];
        const int largeur = largeurDuCaractere(mesures, c);
        const qsizetype j = roule ? depuis[i] : -1;
        // Marks the old characters that have a successor, so that the last loop draws only those
        // left without one.
        if (j >= 0)
            repris[j] = true;
        // A paired character that did not change falls to the other branch and stays still.
        if (roule && (j < 0 || ancien_[j] != c)) {
            // The old character goes up and out, the new one comes up from below.
            if (j >= 0)
                dessiner(ancien_[j], x, largeur, monte, 1 - avance);
            dessiner(c, x, largeur, vient, avance);
        } else {
            dessiner(c, x, largeur, 0, 1);
        }
        x += largeur;
    }
    // The characters the new text lost go up and out where they were.
    if (!roule)
        return;
    // The old text is centred on its own width, so from "100" to "99" the lost 1 leaves from where
    // it stood.
    x = (width() - largeurDuTexte(mesures, ancien_)) / 2;
    for (qsizetype j = 0; j < ancien_.size(); ++j) {
        const int largeur = largeurDuCaractere(mesures, ancien_[j]);
        if (!repris[j])
            dessiner(ancien_[j], x, largeur, monte, 1 - avance);
        x += largeur;
    }
}
