// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Symboles.h"

#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TravailDUneFois.h"

#include <QCache>
#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

#include <array>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// System symbol name -> freedesktop icon name. Symbolic icons, so that they take any colour.
// No count to keep: the table is as long as its lines.
constexpr std::pair<const char16_t*, const char16_t*> table[] = {
    {u"arrow.clockwise", u"view-refresh-symbolic"},
    {u"arrow.down.circle", u"go-down-symbolic"},
    {u"arrow.left.arrow.right", u"object-flip-horizontal-symbolic"},
    {u"arrow.right", u"go-next-symbolic"},
    {u"arrow.triangle.2.circlepath", u"view-refresh-symbolic"},
    {u"arrow.up.arrow.down", u"view-sort-ascending-symbolic"},
    {u"arrow.up.circle.fill", u"go-up-symbolic"},
    {u"arrow.up.forward.app", u"send-to-symbolic"},
    {u"arrow.uturn.backward", u"edit-undo-symbolic"},
    {u"calendar.badge.exclamationmark", u"document-open-recent-symbolic"},
    {u"car", u"emblem-important-symbolic"},
    {u"character.bubble", u"preferences-desktop-locale-symbolic"},
    {u"checkmark", u"object-select-symbolic"},
    {u"checkmark.circle", u"emblem-default-symbolic"},
    {u"checkmark.circle.fill", u"emblem-ok-symbolic"},
    {u"checkmark.seal", u"checkbox-checked-symbolic"},
    {u"checkmark.square", u"checkbox-checked-symbolic"},
    {u"chevron.down", u"pan-down-symbolic"},
    {u"chevron.right", u"pan-end-symbolic"},
    {u"chevron.up.chevron.down", u"pan-down-symbolic"},
    {u"circle.dashed", u"content-loading-symbolic"},
    {u"circle.lefthalf.filled", u"display-brightness-symbolic"},
    {u"clock", u"document-open-recent-symbolic"},
    {u"cloud", u"weather-overcast-symbolic"},
    {u"connexion.web", u"connexion-web-symbolic"},
    {u"creditcard", u"payment-card-symbolic"},
    {u"cursorarrow.click.2", u"input-mouse-symbolic"},
    {u"doc.badge.gearshape", u"text-x-generic-symbolic"},
    {u"doc.on.doc", u"edit-copy-symbolic"},
    {u"doc.text", u"text-x-generic-symbolic"},
    {u"envelope", u"mail-unread-symbolic"},
    {u"eraser", u"edit-clear-symbolic"},
    {u"exclamationmark.arrow.circlepath", u"emblem-synchronizing-symbolic"},
    {u"exclamationmark.bubble", u"chat-message-new-symbolic"},
    {u"exclamationmark.circle", u"emblem-important-symbolic"},
    {u"exclamationmark.octagon.fill", u"process-stop-symbolic"},
    {u"exclamationmark.triangle.fill", u"dialog-warning-symbolic"},
    {u"externaldrive.badge.exclamationmark", u"emblem-important-symbolic"},
    {u"externaldrive.connected.to.line.below", u"folder-remote-symbolic"},
    {u"eye", u"view-reveal-symbolic"},
    {u"folder", u"folder-symbolic"},
    {u"gearshape", u"emblem-system-symbolic"},
    {u"gift", u"gift-symbolic"},
    {u"gift.fill", u"gift-symbolic"},
    {u"globe", u"web-browser-symbolic"},
    {u"hand.point.up.left.fill", u"document-edit-symbolic"},
    {u"info.circle", u"help-about-symbolic"},
    {u"info.circle.fill", u"help-about-symbolic"},
    {u"laptopcomputer.and.iphone", u"computer-symbolic"},
    {u"location.fill", u"mark-location-symbolic"},
    {u"lock.shield", u"channel-secure-symbolic"},
    {u"magnifyingglass", u"edit-find-symbolic"},
    {u"mappin.circle", u"mark-location-symbolic"},
    {u"mappin.slash", u"mark-location-symbolic"},
    {u"minus", u"list-remove-symbolic"},
    {u"minus.circle", u"action-unavailable-symbolic"},
    {u"number", u"view-list-ordered-symbolic"},
    {u"paintbrush", u"color-select-symbolic"},
    {u"paperplane", u"mail-send-symbolic"},
    {u"person.2", u"system-users-symbolic"},
    {u"person.crop.circle", u"avatar-default-symbolic"},
    {u"person.crop.square", u"avatar-default-symbolic"},
    {u"person.text.rectangle", u"avatar-default-symbolic"},
    {u"photo", u"image-x-generic-symbolic"},
    {u"photo.badge.plus", u"insert-image-symbolic"},
    {u"photo.fill", u"image-x-generic-symbolic"},
    {u"photo.on.rectangle.angled", u"image-x-generic-symbolic"},
    {u"plus", u"list-add-symbolic"},
    {u"plus.circle", u"list-add-symbolic"},
    {u"questionmark.folder", u"dialog-question-symbolic"},
    {u"questionmark.folder.fill", u"dialog-question-symbolic"},
    {u"rectangle.portrait.and.arrow.right", u"system-log-out-symbolic"},
    {u"server.rack", u"network-server-symbolic"},
    {u"sidebar.right", u"sidebar-show-right-symbolic"},
    {u"space", u"input-keyboard-symbolic"},
    {u"sparkles", u"star-new-symbolic"},
    {u"sparkles.rectangle.stack", u"star-new-symbolic"},
    {u"square.and.arrow.down", u"folder-download-symbolic"},
    {u"square.and.arrow.up", u"send-to-symbolic"},
    {u"square.grid.2x2", u"view-grid-symbolic"},
    {u"star.fill", u"starred-symbolic"},
    {u"tag", u"bookmark-new-symbolic"},
    {u"tag.fill", u"bookmark-new-symbolic"},
    {u"text.badge.xmark", u"edit-clear-symbolic"},
    {u"text.quote", u"chat-message-new-symbolic"},
    {u"textformat.abc", u"font-x-generic-symbolic"},
    {u"tortoise", u"power-profile-power-saver-symbolic"},
    {u"trash", u"user-trash-symbolic"},
    {u"xmark", u"window-close-symbolic"},
    {u"xmark.circle", u"window-close-symbolic"},
    {u"xmark.circle.fill", u"edit-clear-symbolic"},
    {u"xmark.octagon.fill", u"process-stop-symbolic"},
};

// Draws the symbol tinted at the size and pixel ratio asked, whatever the icon's own colours.
class IconeTeintee final : public QIconEngine {
public:
    IconeTeintee(QString nom, QColor couleur) : nom(std::move(nom)), couleur(std::move(couleur)) {}

    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = peintre->device() != nullptr ? peintre->device()->devicePixelRatioF() : 1.0;
        const int cote = qMin(rect.width(), rect.height());
        QColor c = couleur;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.4f);
        peintre->drawPixmap(
            QRect(rect.x() + (rect.width() - cote) / 2, rect.y() + (rect.height() - cote) / 2, cote, cote),
            Symboles::teinte(nom, cote, c, ratio));
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return scaledPixmap(taille, mode, etat, 1.0);
    }

    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State, qreal ratio) override
    {
        const int cote = qMin(taille.width(), taille.height());
        QColor c = couleur;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.4f);
        return Symboles::teinte(nom, cote, c, ratio);
    }

    QIconEngine* clone() const override { return new IconeTeintee(nom, couleur); }
    QString key() const override { return QStringLiteral("IconeTeintee"); }

private:
    QString nom;
    QColor couleur;
};

// The compiled-in drawings of the table, parsed ahead by `preparer`, by freedesktop name.
using Dessins = QHash<QString, std::shared_ptr<QSvgRenderer>>;

// Handed from the worker that parses them to the main thread. Kept to the end of the process, as
// the painted symbols are.
struct Preparation {
    std::mutex verrou;
    bool finie = false;
    Dessins dessins;
};

Preparation& preparation()
{
    static auto* p = new Preparation;
    return *p;
}

// The icon theme's index, read once per process by the first icon asked of the theme: read ahead
// by the preparation's worker unless the main thread needs the theme before the worker begins.
TravailDUneFois& lectureDuTheme()
{
    static auto* lecture = new TravailDUneFois;
    return *lecture;
}

// The main thread's own: whether the preparation was started, and the drawings once taken.
bool preparationLancee = false;
bool dessinsPris = false;

Dessins& dessinsPrets()
{
    static auto* dessins = new Dessins;
    return *dessins;
}

QString cheminDeSecours(const QString& nomFreedesktop)
{
    return QStringLiteral(":/kit/symboles/") + nomFreedesktop + QStringLiteral(".svg");
}

// The drawing of a freedesktop name parsed ahead; null while the preparation runs, or without it.
std::shared_ptr<QSvgRenderer> dessinPrepare(const QString& nomFreedesktop)
{
    if (preparationLancee && !dessinsPris) {
        Preparation& p = preparation();
        const std::lock_guard verrou(p.verrou);
        if (p.finie) {
            dessinsPrets() = std::move(p.dessins);
            dessinsPris = true;
        }
    }
    return dessinsPrets().value(nomFreedesktop);
}

// Draws as the icon of the compiled-in file draws itself in a square of `pixels`: the drawing at its
// own proportions within the square, centred, in an image of its own size.
void peindreLeDessin(QPainter& peintre, QSvgRenderer& dessin, int pixels)
{
    QSize taille = dessin.defaultSize();
    if (!taille.isNull())
        taille.scale(QSize(pixels, pixels), Qt::KeepAspectRatio);
    if (taille.isEmpty())
        return;
    QImage image(taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
        QPainter p(&image);
        dessin.render(&p);
    }
    peintre.drawPixmap(QRect(pixels / 2 - taille.width() / 2, pixels / 2 - taille.height() / 2, taille.width(),
                           taille.height()),
        QPixmap::fromImage(image));
}

} // namespace

namespace Symboles {

void preparer()
{
    if (preparationLancee)
        return;
    preparationLancee = true;
    QThread* principal = QThread::currentThread();
    (void)surUnFil([principal] {
        if (lectureDuTheme().prendre()) {
            // One icon of the table, looked up: the theme's index and folders are read for it.
            (void)QIcon::fromTheme(QString::fromUtf16(table[0].second)).availableSizes();
            lectureDuTheme().finir();
        }
        Dessins dessins;
        for (const auto& entree : table) {
            const QString nom = QString::fromUtf16(entree.second);
            if (dessins.contains(nom))
                continue;
            auto dessin = std::make_shared<QSvgRenderer>(cheminDeSecours(nom));
            if (!dessin->isValid())
                continue;
            // Drawn on the main thread from now on.
            dessin->moveToThread(principal);
            dessins.insert(nom, std::move(dessin));
        }
        Preparation& p = preparation();
        const std::lock_guard verrou(p.verrou);
        p.dessins = std::move(dessins);
        p.finie = true;
    });
}

void attendreLeTheme()
{
    // Not begun: the theme is read here when an icon needs it, as without the preparation.
    if (preparationLancee)
        lectureDuTheme().attendre();
}

bool preparationFinie()
{
    (void)dessinPrepare(QString());
    return dessinsPris;
}

QIcon icone(const QString& nomSysteme, const QColor& couleur)
{
    if (nomFreedesktop(nomSysteme).isEmpty())
        return {};
    return QIcon(new IconeTeintee(nomSysteme, couleur));
}

QString nomFreedesktop(const QString& nomSysteme)
{
    for (const auto& [systeme, freedesktop] : table)
        if (nomSysteme == QStringView(systeme))
            return QString::fromUtf16(freedesktop);
    return {};
}

QStringList nomsSysteme()
{
    QStringList noms;
    for (const auto& entree : table)
        noms << QString::fromUtf16(entree.first);
    return noms;
}

QIcon iconeDeSecours(const QString& nomSysteme)
{
    const QString nom = nomFreedesktop(nomSysteme);
    if (nom.isEmpty())
        return {};
    return QIcon(cheminDeSecours(nom));
}

QIcon icone(const QString& nomSysteme)
{
    const QString nom = nomFreedesktop(nomSysteme);
    if (nom.isEmpty())
        return {};
    attendreLeTheme();
    return QIcon::fromTheme(nom, iconeDeSecours(nomSysteme));
}

QPixmap teinte(const QString& nomSysteme, int cote, const QColor& couleur, qreal ratio)
{
    // Painted symbols come back at every repaint (a grid cell's placeholder, a button's icon):
    // each one is drawn once per theme, size, colour and ratio, not parsed and drawn again.
    // Left to the end of the process: a pixmap must not be freed once the application object is gone.
    static auto* deja = new QCache<QString, QPixmap>(256);
    attendreLeTheme();
    const QString cle = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(QIcon::themeName(), nomSysteme)
                            .arg(cote)
                            .arg(couleur.rgba64().toArgb32(), 0, 16)
                            .arg(ratio);
    if (const QPixmap* trouve = deja->object(cle))
        return *trouve;
    const QString nom = nomFreedesktop(nomSysteme);
    if (nom.isEmpty() || cote <= 0)
        return {};
    // The theme's icon when it has one, else the compiled-in drawing: parsed ahead when
    // `preparer` has done it, else as the icon of its file.
    const QIcon duTheme = QIcon::fromTheme(nom);
    const bool parLeTheme = !duTheme.isNull() && !duTheme.availableSizes().isEmpty();
    const std::shared_ptr<QSvgRenderer> dessin = parLeTheme ? nullptr : dessinPrepare(nom);
    const QIcon i = parLeTheme ? duTheme : dessin ? QIcon() : iconeDeSecours(nomSysteme);
    if (!dessin && i.isNull())
        return {};
    const int pixels = qRound(cote * ratio);
    QPixmap image(pixels, pixels);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (dessin)
            peindreLeDessin(p, *dessin, pixels);
        else
            i.paint(&p, QRect(0, 0, pixels, pixels));
        // Keeps the symbol's shape and coverage, in the one colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), couleur);
    }
    image.setDevicePixelRatio(ratio);
    deja->insert(cle, new QPixmap(image));
    return image;
}

} // namespace Symboles
