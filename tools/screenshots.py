#!/usr/bin/env python3
"""Screenshots of the real program for the user guide (docs/obrazki).

Starts the built program on the bundled library under a private Xvfb screen
of 1280 x 1024 and drives it with xdotool as a user would: it finds the
words on the screen from the screenshots themselves (dark text right of the
picture, above the answer strip), reads the sentence from the written hint
in the title, and saves

  cwiczenie.png     the first exercise
  przeciaganie.png  a word being dragged
  ustawienia.png    the settings window (default settings)
  wiecej_ustawien.png  "Więcej ustawień", opened from the settings window
  o_programie.png   the about window
  rozwiazane.png    a sentence arranged in the right order
  przelacznik.png   switch access: a word placed by the switch, the
                    highlight on the next one

and then starts the exercise editor on a library of its own (a few of the
bundled pictures, one without a recording, one with two spaces in its name)
with one more photo to add, and saves

  edytor_zdanie.png      the sentence typed for the new photo, with two
                         extra words and another right order added
  edytor.png             the editor with its library, the new photo added
  edytor_nagrywanie.png  the window that records the sentence

Last it adds four children with the editor's own commands (two of them
known by a drawing, and a week of exercises for the first, written into
their database as the exercise would have written them), restarts both
programs under a screen of 1366 x 768, a school laptop's, and saves

  kto_cwiczy.png    "Kto ćwiczy?", the exercise's first window
  dzieci.png        the editor's children window
  postepy.png       the first child's progress

Then (or with --reading-only alone) it makes the pictures of the "Czytanie" options,
each for a child "Ola" added and set with the editor's own commands
(dziecko-dodaj, dziecko-ustaw), the exercise started with --dziecko on a
library of one bundled picture:

  czytanie.png      "To jest piłka" solved and read along: "jest" lit
  czytanie2.png     the same a moment later: "piłka" lit
  sylaby.png        "Zielone drzewo rośnie na łące" with "Sylaby"
  wielkie_litery.png  the same with "Wielkie litery"

Last (or with --big-screen-only alone) the big screen ("duzy-ekran=tak"), two
words placed from the keyboard, the whole screen captured; then Escape held
must end the program:

  duzy_ekran_1366.png  on a screen of 1366 x 768
  duzy_ekran_1920.png  on a screen of 1920 x 1080

For reading along the program needs a sound device that really plays: the
sound tests' private PulseAudio server with a null sink
(tests/sound/pulse_fixture.sh) runs for the tour. The child's settings take
"bez-bledow" (a word that is not next goes back), so the sentence is solved
from the keyboard by trying (Space places the pointed word, Right moves the
pointer); then the speak button plays the recording and a burst of
captures keeps the first two with different words lit.

To reach a short sentence for the solved picture it lowers the skip
threshold to 1 and skips pictures (the settings screenshot is taken before).

Needs Xvfb, xdotool and ImageMagick (import, convert); only the Python
standard library. Run through tools/screenshots.sh.
"""

import argparse
import datetime
import os
import random
import select
import sqlite3
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

SCREEN = (1280, 1024)
# The children's pictures are taken on a school laptop's screen.
LAPTOP_SCREEN = (1366, 768)
# The children, in the order the editor adds them; a picture of None keeps
# the colour the editor gives.
CHILDREN = [('Ala', 'slonce'), ('Staś', None), ('Zosia', 'rybka'), ('Kuba', None)]
# The exercise window's layout on a 1280 x 1024 screen: the design places
# moved by the screen scaling (dx 192, dy 85), in the central area's pixels.
STRIP_TOP = 522          # top edge of the answer strip (lg)
STRIP_LEFT = 7           # left edge (ll)
STRIP_RIGHT = 1198       # right edge (lp)
WORDS_LEFT = 398         # the words' home places lie right of this
BUTTONS = {              # centres of the buttons
    'dalej': (667 + 192 + 64, 575 + 85 + 20),
    'podpowiedz': (854 + 192 + 8, 595 + 85 + 8),
    'pomin': (720 + 192 + 37, 624 + 85 + 12),
    'graj': (854 + 192 + 8, 575 + 85 + 8),
}
# The sentences of the "Czytanie" pictures: a short one read along, a
# longer one for the letters.
READING_SENTENCE = 'To jest piłka'
LETTERS_SENTENCE = 'Zielone drzewo rośnie na łące'
# The reading along's marker: yellow behind the word.
MARKER_MIN = (200, 180)  # least red and green
MARKER_MAX_BLUE = 140
# The settings window's controls (centres, window pixels).
SETTINGS_MINUS = (347 + 8, 265 + 8)
SETTINGS_OK = (36 + 55, 437 + 26)
SETTINGS_NO_REPEAT = (7 + 8, 285 + 8)
SETTINGS_MORE = (160 + 55, 470 + 12)  # "Więcej ustawień…"
# "Więcej ustawień", whose controls are laid out by layouts: its title, and
# the keys from its opening (the focus on "Duży ekran") to the list
# "Sterowanie przełącznikiem", after the three boxes of "Pomoc w ćwiczeniu"
# ("Powtarzaj trudne" is hidden for a guest).
MORE_TITLE = 'Wi.cej ustawie'
MORE_TO_SWITCH = ['Tab'] * 4
# The editor's "Nagraj głos…" button (window pixels, at the window's
# designed size).
EDITOR_RECORD = (268, 637)
# The about window's OK button.
ABOUT_OK = (276 + 55, 466 + 14)


class Failure(Exception):
    pass


def log(*args):
    print('zrzuty:', *args, flush=True)


class Image:
    """A screenshot as RGB pixels (read from ImageMagick's PPM output)."""

    def __init__(self, png):
        ppm = subprocess.run(['convert', png, '-depth', '8', 'ppm:-'],
                             check=True, capture_output=True).stdout
        # P6 <w> <h> <max>\n<data>
        fields = []
        pos = 0
        while len(fields) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b'#':
                pos = ppm.index(b'\n', pos) + 1
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[pos:end])
            pos = end
        if fields[0] != b'P6':
            raise Failure('unexpected image format from convert')
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[pos + 1:]

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def ink(self, x, y):
        """Text or line: dark, or the red of a word under the pointer."""
        r, g, b = self.rgb(x, y)
        return r + g + b < 300 or (r > 150 and g < 90 and b < 90)

    def runs(self, y, x0, x1, gap):
        """Runs of ink in row y between x0 and x1, joined over gaps up to `gap`."""
        runs = []
        x = x0
        while x < x1:
            if self.ink(x, y):
                start = x
                last = x
                while x < x1 and x - last <= gap:
                    if self.ink(x, y):
                        last = x
                    x += 1
                runs.append((start, last))
                x = last + 1
            else:
                x += 1
        return runs

    def blobs(self, x0, y0, x1, y1, xgap=9, ygap=5, min_height=12):
        """Groups of ink in the rectangle, as (left, top, right, bottom)."""
        parent = {}

        def find(a):
            while parent[a] != a:
                parent[a] = parent[parent[a]]
                a = parent[a]
            return a

        rows = {}
        for y in range(y0, y1):
            rows[y] = self.runs(y, x0, x1, xgap)
            for r in rows[y]:
                parent[(y, r)] = (y, r)
            for dy in range(1, ygap + 1):
                for r in rows[y]:
                    for q in rows.get(y - dy, []):
                        if r[0] <= q[1] + xgap and q[0] <= r[1] + xgap:
                            a, b = find((y, r)), find((y - dy, q))
                            if a != b:
                                parent[a] = b
        boxes = {}
        for (y, r) in parent:
            root = find((y, r))
            left, top, right, bottom = boxes.get(root, (r[0], y, r[1], y))
            boxes[root] = (min(left, r[0]), min(top, y), max(right, r[1]), max(bottom, y))
        # Accents and dots alone are not words.
        return sorted((b for b in boxes.values() if b[3] - b[1] + 1 >= min_height), key=lambda b: (b[1], b[0]))


class Session:
    def __init__(self, program, editor, library_parent, out_dir, keep):
        self.program = program
        self.editor = editor
        self.library_parent = library_parent
        self.out_dir = out_dir
        self.keep = keep
        self.tmp = tempfile.mkdtemp(prefix='zd_zrzuty.')
        self.xvfb = None
        self.app = None
        self.app_log = None
        self.env = None
        self.shot_no = 0

    # ---- processes ----
    def start(self):
        self.start_screen(SCREEN)
        self.app_log = open(os.path.join(self.tmp, 'program.log'), 'w')
        self.app = subprocess.Popen([self.program], cwd=self.library_parent, env=self.env,
                                    stdout=self.app_log, stderr=subprocess.STDOUT)
        log('program started on', os.path.join(self.library_parent, 'Zasoby'), 'display :%d' % self.display)

    def start_screen(self, size):
        """A private Xvfb screen of that size, replacing any screen before."""
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait(5)
        # Xvfb takes a display number nobody holds and tells it when it is
        # ready: two tools starting together never share a screen.
        ready, told = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(told), '-screen', '0', '%dx%dx24' % size,
                                      '-nolisten', 'tcp'],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(told,))
        os.close(told)
        number = b''
        with os.fdopen(ready, 'rb') as answer:
            while select.select([answer], [], [], 10)[0]:
                chunk = os.read(answer.fileno(), 16)
                if not chunk:
                    break
                number += chunk
                if number.endswith(b'\n'):
                    break
        if not number.strip().isdigit():
            raise Failure('Xvfb did not start')
        display = int(number)
        self.env = dict(os.environ)
        self.env.update({
            'DISPLAY': ':%d' % display,
            'QT_QPA_PLATFORM': 'xcb',
            'TEMP': self.tmp,
            'XDG_RUNTIME_DIR': self.tmp,
            'LC_ALL': 'C.UTF-8',
        })
        for var in ('WAYLAND_DISPLAY', 'QT_SCALE_FACTOR', 'QT_SCREEN_SCALE_FACTORS'):
            self.env.pop(var, None)
        self.display = display

    def stop(self):
        for proc in (self.app, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self.keep:
            log('working files kept in', self.tmp)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def xdotool(self, *args):
        if self.app.poll() is not None:
            raise Failure('the program ended (exit code %d); its output:\n%s'
                          % (self.app.returncode, open(os.path.join(self.tmp, 'program.log')).read()))
        done = subprocess.run(['xdotool', *map(str, args)], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure('xdotool %s: %s' % (' '.join(map(str, args)), done.stderr.strip()))
        return done.stdout.strip()

    def window(self, name, timeout=20):
        """The visible window of the program whose title matches `name`."""
        end = time.time() + timeout
        while time.time() < end:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.app.pid),
                                    '--name', name], env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                return found[-1]
            if self.app.poll() is not None:
                self.xdotool('getmouselocation')  # reports the ended program
            time.sleep(0.2)
        raise Failure('no window titled %r appeared' % name)

    def gone(self, wid, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            r = subprocess.run(['xdotool', 'getwindowgeometry', wid], env=self.env, capture_output=True)
            visible = subprocess.run(['xwininfo', '-id', wid], env=self.env, capture_output=True, text=True)
            if r.returncode != 0 or 'IsViewable' not in visible.stdout:
                return
            time.sleep(0.2)
        raise Failure('window %s did not close' % wid)

    # ---- looking ----
    def capture(self, wid, name=None):
        self.shot_no += 1
        path = os.path.join(self.tmp, '%02d.png' % self.shot_no)
        subprocess.run(['import', '-window', wid, path], env=self.env, check=True)
        if name:
            dest = os.path.join(self.out_dir, name)
            # No time stamps in the file, so an unchanged picture stays unchanged.
            subprocess.run(['convert', path, '-strip', '-define', 'png:exclude-chunks=date,time', dest],
                           check=True)
            log('saved', dest)
        return path

    def capture_titled(self, title, name):
        """The window of that title, looked up again when Qt replaced it
        between the looking up and the taking."""
        for _ in range(10):
            try:
                return self.capture(self.window(title), name)
            except subprocess.CalledProcessError:
                time.sleep(0.3)
        raise Failure('the window %r does not hold still' % title)

    def capture_from_screen(self, title, name):
        """The window of that title cut from the whole screen: a dialog over
        its parent, taken by itself, may come out as its parent's frame.
        Qt may replace a new dialog's window just after showing it, so the
        window is looked up again until it holds still."""
        for _ in range(20):
            wid = self.window(title)
            geometry = self.viewable(wid)
            if not geometry:
                time.sleep(0.3)
                continue
            size, x, y = geometry.replace('-', '+').split('+')[:3]
            self.shot_no += 1
            path = os.path.join(self.tmp, '%02d.png' % self.shot_no)
            subprocess.run(['import', '-window', 'root', '-crop', '%s+%s+%s' % (size, x, y), '+repage', path],
                           env=self.env, check=True)
            # Still there, where it was, after the taking: else what was cut
            # may be the window below.
            if self.viewable(wid) == geometry:
                break
            time.sleep(0.3)
        else:
            raise Failure('the window %r does not hold still' % title)
        dest = os.path.join(self.out_dir, name)
        subprocess.run(['convert', path, '-strip', '-define', 'png:exclude-chunks=date,time', dest], check=True)
        log('saved', dest)

    def layout(self, img):
        """Where the central area starts: found from the strip's top-left corner."""
        best = None
        for y in range(img.height):
            n = sum(1 for x in range(0, img.width, 4) if img.ink(x, y))
            if n * 4 > 0.85 * (STRIP_RIGHT - STRIP_LEFT):
                best = y
                break
        if best is None:
            raise Failure('the answer strip is not on the screen')
        left = next(x for x in range(img.width) if img.ink(x, best))
        return left - STRIP_LEFT, best - STRIP_TOP

    def words(self, img, origin):
        ox, oy = origin
        menu_bottom = oy + 2
        return img.blobs(ox + WORDS_LEFT, menu_bottom, img.width, oy + STRIP_TOP - 2)

    def menu_items(self, img, origin):
        """The menu bar's captions, left to right (the spacer item shows nothing)."""
        _, oy = origin
        boxes = img.blobs(0, 0, img.width, max(oy - 1, 1), xgap=14, ygap=3, min_height=5)
        return sorted(boxes, key=lambda b: b[0])

    # ---- acting ----
    def key(self, title, keys):
        """Keys pressed in the window of that title, looked up again each
        time: Qt may have replaced a dialog's window since it was found."""
        for _ in range(10):
            wid = self.window(title)
            try:
                self.xdotool('key', '--window', wid, keys)
                sent = True
            except Failure as e:
                if 'BadWindow' not in str(e):
                    raise
                sent = False
            # To the window that has the focus xdotool presses the key as
            # the keyboard does (XTEST) but sends the release to the
            # window: when the press closed it, the release is lost, the
            # key stays down and repeats into the window below (in the
            # editor, Return opened the sentence dialog again and again).
            # It is let go at once; a release of a key not down does
            # nothing.
            subprocess.run(['xdotool', 'keyup', keys], env=self.env, capture_output=True)
            time.sleep(0.3)
            if sent or self.app.poll() is not None:
                return
            # The key closed its window, or Qt replaced the window before
            # the key came: then it goes to the new one.
            now = self.window_now(title)
            if not now or now == wid:
                return
        raise Failure('the window %r does not hold still for %s' % (title, keys))

    def window_now(self, name):
        """The visible window of that title as the screen has it now, or None."""
        found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(self.app.pid), '--name', name],
                               env=self.env, capture_output=True, text=True).stdout.split()
        return found[-1] if found else None

    def viewable(self, wid):
        """The window's geometry (WxH+X+Y) while it is on the screen, else None."""
        found = subprocess.run(['xwininfo', '-id', wid], env=self.env, capture_output=True, text=True)
        if found.returncode != 0 or 'IsViewable' not in found.stdout:
            return None
        return next(line.split()[-1] for line in found.stdout.splitlines() if line.strip().startswith('-geometry'))

    def click(self, wid, x, y):
        self.xdotool('mousemove', '--window', wid, x, y)
        time.sleep(0.15)
        self.xdotool('click', 1)
        time.sleep(0.3)

    def drag(self, wid, start, end, hold=False, steps=12):
        self.xdotool('mousemove', '--window', wid, *start)
        time.sleep(0.2)
        self.xdotool('mousedown', 1)
        time.sleep(0.2)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.xdotool('mousemove', '--window', wid, x, y)
            time.sleep(0.04)
        time.sleep(0.3)
        if not hold:
            self.xdotool('mouseup', 1)
            time.sleep(0.3)

    def solved(self, img, origin):
        """The next-picture button is enabled: its caption is green."""
        ox, oy = origin
        cx, cy = BUTTONS['dalej']
        for y in range(oy + cy - 12, oy + cy + 12):
            for x in range(ox + cx - 55, ox + cx + 55):
                r, g, b = img.rgb(x, y)
                if g > 90 and r < 60 and b < 60:
                    return True
        return False

    def sentence(self, wid, origin):
        """The current sentence, from the written hint in the title."""
        ox, oy = origin
        bx, by = BUTTONS['podpowiedz']
        self.click(wid, ox + bx, oy + by)
        title = self.xdotool('getwindowname', wid)
        self.click(wid, ox + bx, oy + by)  # and the title is empty again
        return title.strip().rstrip('.')

    # ---- the tour ----
    def run(self):
        self.start()
        main = self.window('Liczba obrazk')
        time.sleep(2.0)  # the first picture and the words settle
        shot = Image(self.capture(main, 'cwiczenie.png'))
        origin = self.layout(shot)
        words = self.words(shot, origin)
        log('central area at', origin, '- words found:', len(words))
        if not words:
            raise Failure('no words found in the first exercise')
        menu = self.menu_items(shot, origin)
        if len(menu) < 2:
            raise Failure('the menu bar shows %d captions, not 2' % len(menu))
        menu_settings = ((menu[0][0] + menu[0][2]) // 2, (menu[0][1] + menu[0][3]) // 2)
        menu_about = ((menu[-1][0] + menu[-1][2]) // 2, (menu[-1][1] + menu[-1][3]) // 2)

        # A word being dragged: the lowest word, halfway to the strip.
        ox, oy = origin
        word = max(words, key=lambda b: b[3])
        grip = ((word[0] + word[2]) // 2, (word[1] + word[3]) // 2)
        target = (ox + 120 + (word[2] - word[0]) // 2, oy + STRIP_TOP + 48)
        halfway = ((grip[0] + target[0]) // 2, (grip[1] + target[1]) // 2 + 20)
        self.drag(main, grip, halfway, hold=True)
        self.capture(main, 'przeciaganie.png')
        for i in range(1, 7):
            self.xdotool('mousemove', '--window', main,
                         halfway[0] + (target[0] - halfway[0]) * i // 6,
                         halfway[1] + (target[1] - halfway[1]) * i // 6)
            time.sleep(0.04)
        self.xdotool('mouseup', 1)
        time.sleep(0.5)

        # The settings window, with the default settings.
        self.click(main, *menu_settings)
        settings = self.window('^Ustawienia$')
        time.sleep(0.8)
        self.capture(settings, 'ustawienia.png')
        # "Więcej ustawień", over it.
        self.click(settings, *SETTINGS_MORE)
        more = self.window(MORE_TITLE)
        time.sleep(0.8)
        self.capture_from_screen(MORE_TITLE, 'wiecej_ustawien.png')
        self.key(MORE_TITLE, 'Escape')
        self.gone(more)
        # Skip threshold down to 1, so that any picture can be skipped.
        for _ in range(5):
            self.click(settings, *SETTINGS_MINUS)
        self.click(settings, *SETTINGS_OK)
        self.gone(settings)

        # The about window.
        self.click(main, *menu_about)
        about = self.window('O programie')
        time.sleep(0.8)
        self.capture(about, 'o_programie.png')
        self.click(about, *ABOUT_OK)
        self.gone(about)

        # A short sentence, solved.
        self.solve(main, origin)
        self.switch_tour(main, origin, menu_settings)
        self.editor_tour()
        self.children_tour()
        self.reading_tour()
        log('done')

    def switch_tour(self, main, origin, menu_settings):
        """Two switches, turned on in the settings: the highlight then stays
        where the switches put it. The solved sentence's arrow is taken by
        the switch, and in the next exercise the highlighted word placed."""
        ox, oy = origin
        self.click(main, *menu_settings)
        settings = self.window('^Ustawienia$')
        time.sleep(0.8)
        # Pictures without end, so that one comes after the solved one
        # whichever it was.
        self.click(settings, *SETTINGS_NO_REPEAT)
        # In "Więcej ustawień", the list's third item, "dwa przełączniki",
        # from the keyboard: no popup to find.
        self.click(settings, *SETTINGS_MORE)
        more = self.window(MORE_TITLE)
        time.sleep(0.8)
        for key in MORE_TO_SWITCH + ['Down', 'Down', 'Escape']:
            self.key(MORE_TITLE, key)
        self.gone(more)
        self.click(settings, *SETTINGS_OK)
        self.gone(settings)
        time.sleep(0.5)
        # Any left click in the window is the switch that acts; the pointer
        # rests on the picture, away from the words.
        picture = (ox + 200, oy + 250)
        self.click(main, *picture)
        time.sleep(2.0)
        self.click(main, *picture)
        time.sleep(1.0)
        self.capture(main, 'przelacznik.png')

    def editor_tour(self):
        self.app.terminate()
        self.app.wait(5)
        home = os.path.join(self.tmp, 'edytor')
        data = os.path.join(home, '.local', 'share')
        library = os.path.join(data, 'zdaniomat', 'Zasoby')
        os.makedirs(library)
        sample = os.path.join(self.library_parent, 'Zasoby')

        def bring(name, as_name=None, recording=True):
            shutil.copy(os.path.join(sample, name + '.jpg'), os.path.join(library, (as_name or name) + '.jpg'))
            if recording:
                shutil.copy(os.path.join(sample, name + '.wav'), os.path.join(library, (as_name or name) + '.wav'))
        bring('Kot')
        bring('Słońce świeci')
        bring('Dom ma czerwony dach', recording=False)
        bring('Mała złota rybka pływa w akwarium')
        bring('To jest piłka', as_name='To jest  piłka', recording=False)
        for sound in ('oklaski.wav', 'zle.wav'):
            shutil.copy(os.path.join(sample, sound), library)
        photo = os.path.join(home, 'IMG_2041.jpg')
        shutil.copy(os.path.join(sample, 'Jabłko jest czerwone i słodkie.jpg'), photo)

        self.editor_home = home
        env = self.editor_env()
        self.app = subprocess.Popen([self.editor, photo], env=env, stdout=self.app_log, stderr=subprocess.STDOUT)
        log('editor started on', library)

        self.sentence_dialog('^Zdanie do zdjęcia$')

        self.window('edytor ćwiczeń')
        time.sleep(1.0)
        self.capture_titled('edytor ćwiczeń', 'edytor.png')
        main = self.window('edytor ćwiczeń')

        # The new photo is selected: record its sentence. The button is
        # clicked: after typing Polish letters, xdotool's borrowed key codes
        # can turn a later key into another.
        self.click(main, *EDITOR_RECORD)
        self.window('^Nagranie zdania')
        time.sleep(1.5)
        self.capture_from_screen('^Nagranie zdania', 'edytor_nagrywanie.png')

    def type_text(self, title, text):
        """Text typed into the window of that title, looked up again first."""
        self.xdotool('type', '--window', self.window(title), '--delay', '40', text)
        time.sleep(0.3)

    def sentence_dialog(self, title):
        """The sentence typed, two extra words and another right order
        ("Jabłko jest słodkie i czerwone") built from the word chips with
        the keys, as a user without a mouse would; then accepted.

        Every key goes by the focus the dialog's tab order gives, and the
        last ones bring the focus back to the sentence field (Alt+Z): a
        Return there accepts the dialog, while in the chips or on their
        buttons it would not."""
        self.window(title)
        time.sleep(0.8)
        self.type_text(title, 'Jabłko jest czerwone i słodkie')
        self.key(title, 'Tab')          # the extra words
        self.type_text(title, 'zielone gorzkie')
        self.key(title, 'Tab')          # the chips, the first one current
        self.key(title, 'End')          # "słodkie"
        self.key(title, 'Tab')          # ◀, twice
        self.key(title, 'space')
        self.key(title, 'space')
        self.key(title, 'shift+Tab')    # the chips again: "czerwone" next
        self.key(title, 'Right')
        self.key(title, 'Tab')          # ▶, past ◀
        self.key(title, 'Tab')
        self.key(title, 'space')
        self.key(title, 'alt+a')        # "Dodaj szyk"
        self.key(title, 'alt+z')        # back in the sentence field,
        self.key(title, 'End')          # its text not selected
        time.sleep(0.6)
        # Cut from the screen: the dialog over the editor, taken by
        # itself, may come out black while it is being drawn.
        self.capture_from_screen(title, 'edytor_zdanie.png')
        dialog = self.window(title)
        self.key(title, 'Return')
        self.gone(dialog)

    def editor_env(self):
        """The environment of the editor's tour: a home of its own."""
        home = self.editor_home
        env = dict(self.env)
        env.update({'HOME': home, 'XDG_DATA_HOME': os.path.join(home, '.local', 'share'),
                    'XDG_CONFIG_HOME': os.path.join(home, '.config')})
        for var in ('ZDANIOMAT_BAZA', 'PGPASSFILE', 'PGSERVICEFILE'):
            env.pop(var, None)
        return env

    def children_tour(self):
        """The children, in a home of their own with a small library: the
        chooser, the children window and a child's progress."""
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(5)
        self.editor_home = os.path.join(self.tmp, 'dzieci')
        library = os.path.join(self.editor_home, '.local', 'share', 'zdaniomat', 'Zasoby')
        os.makedirs(library)
        sample = os.path.join(self.library_parent, 'Zasoby')
        for name in ('Kot.jpg', 'Kot.wav', 'Słońce świeci.jpg', 'Słońce świeci.wav', 'oklaski.wav', 'zle.wav'):
            shutil.copy(os.path.join(sample, name), library)
        self.start_screen(LAPTOP_SCREEN)
        if not self.app_log:
            self.app_log = open(os.path.join(self.tmp, 'program.log'), 'w')
        env = self.editor_env()
        for name, _ in CHILDREN:
            subprocess.run([self.editor, 'dziecko-dodaj', name], env=env, check=True,
                           stdout=self.app_log, stderr=subprocess.STDOUT)
        database = os.path.join(env['XDG_DATA_HOME'], 'zdaniomat', 'dzieci.sqlite')
        self.write_week(database)

        # "Kto ćwiczy?" as the exercise shows it first.
        self.app = subprocess.Popen([self.program], cwd=self.library_parent, env=env,
                                    stdout=self.app_log, stderr=subprocess.STDOUT)
        log('program started with', len(CHILDREN), 'children, display :%d' % self.display)
        self.window('^Kto ćwiczy')
        time.sleep(1.0)
        self.capture_from_screen('^Kto ćwiczy', 'kto_cwiczy.png')
        self.key('^Kto ćwiczy', 'Escape')
        self.app.wait(10)
        if self.app.returncode != 0:
            raise Failure('closing "Kto ćwiczy?" ended the program with %d' % self.app.returncode)

        # The editor's children window, through its menu, and the first
        # child's progress.
        self.app = subprocess.Popen([self.editor], env=env, stdout=self.app_log, stderr=subprocess.STDOUT)
        # The menu "Dzieci", the second caption of the menu bar, clicked;
        # then its one item, in the menu that opens (a window of that
        # title too).
        self.window('edytor ćwiczeń')
        time.sleep(1.0)
        shot = Image(self.capture_titled('edytor ćwiczeń', None))
        captions = sorted(shot.blobs(0, 0, shot.width, 24, xgap=14, ygap=3, min_height=5), key=lambda b: b[0])
        if len(captions) < 2:
            raise Failure("the editor's menu bar shows %d captions, not 2" % len(captions))
        menu = captions[1]
        self.click(self.window('edytor ćwiczeń'), (menu[0] + menu[2]) // 2, (menu[1] + menu[3]) // 2)
        popup = self.window('^Dzieci$')
        time.sleep(0.5)
        self.click(popup, 40, 12)
        self.gone(popup)
        children = self.window('^Dzieci$')
        time.sleep(1.0)
        self.capture_from_screen('^Dzieci$', 'dzieci.png')
        # The first child is selected: "Postępy…".
        self.xdotool('mousemove', '--window', children, 100, 100)
        time.sleep(0.3)
        self.key('^Dzieci$', 'alt+p')
        self.window('^Postępy')
        time.sleep(1.5)
        self.capture_from_screen('^Postępy', 'postepy.png')

    def write_week(self, database):
        """Gives the children their drawings and the first child the
        exercises of a week ending today, as the exercise records them (times
        in UTC, ISO 8601 with milliseconds), from a fixed seed."""
        sentences = sorted(os.path.splitext(name)[0] for name in os.listdir(os.path.join(self.library_parent, 'Zasoby'))
                           if name.endswith('.jpg'))
        hard = {'Łódka z białym żaglem płynie po morzu': 3, 'Księżyc i gwiazdy świecą w nocy': 2,
                'Tata jeździ niebieskim samochodem': 1}
        draw = random.Random(2041)
        today = datetime.datetime.now().astimezone().replace(hour=16, minute=30, second=0, microsecond=0)
        db = sqlite3.connect(database)
        try:
            for name, picture in CHILDREN:
                if picture:
                    db.execute('UPDATE children SET picture = ? WHERE name = ?', (picture, name))
            child = db.execute('SELECT id FROM children WHERE name = ?', (CHILDREN[0][0],)).fetchone()[0]
            # Days ago and the sessions of that day (a second one after
            # a long pause on two days).
            for days_ago, sessions in ((6, 1), (5, 2), (3, 1), (2, 1), (1, 2), (0, 1)):
                when = today - datetime.timedelta(days=days_ago, minutes=draw.randint(0, 90))
                for _ in range(sessions):
                    for _ in range(draw.randint(5, 10)):
                        sentence = draw.choice(sentences)
                        wrong = draw.choice([0, 0, 0, 1]) + draw.randint(0, hard.get(sentence, 0))
                        skipped = sentence in hard and draw.random() < 0.3
                        seconds = draw.randint(8, 25) + 6 * wrong + len(sentence) // 3
                        when += datetime.timedelta(seconds=seconds + draw.randint(3, 12))
                        db.execute('INSERT INTO exercise_records (uuid, child_id, done_at, sentence, outcome,'
                                   ' wrong_arrangements, written_hint, spoken_hint, solve_ms, placement)'
                                   ' VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
                                   (str(uuid.UUID(int=draw.getrandbits(128), version=4)), child,
                                    when.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%S.000Z'),
                                    sentence, 'pominiete' if skipped else 'rozwiazane', 0 if skipped else wrong,
                                    int(draw.random() < 0.1), int(draw.random() < 0.2), 1000 * seconds,
                                    draw.choice(['drag', 'drag', 'tap', 'drag,tap', 'keys'])))
                    when += datetime.timedelta(hours=2)
            db.commit()
        finally:
            db.close()

    def solve(self, main, origin):
        ox, oy = origin
        for attempt in range(14):
            text = self.sentence(main, origin)
            words_in_text = text.split(' ')
            log('sentence:', repr(text))
            if 2 <= len(words_in_text) <= 5:
                if self.arrange(main, origin, words_in_text):
                    time.sleep(0.6)
                    self.xdotool('mousemove', '--window', main, ox + 300, oy + 480)
                    time.sleep(0.4)
                    self.capture(main, 'rozwiazane.png')
                    return
            px, py = BUTTONS['pomin']
            self.click(main, ox + px, oy + py)
            time.sleep(1.0)
        raise Failure('no short sentence could be solved')

    def arrange(self, main, origin, words_in_text):
        """Drags the words into the strip in the order of their widths (a
        longer word is wider); True when the answer is then right. Words that
        cannot all be told apart on the screen, or a wrong guess, give False
        and the caller skips to another picture."""
        ox, oy = origin
        shot = Image(self.capture(main))
        placed = self.words(shot, origin)
        if len(placed) != len(words_in_text):
            log('found %d words for %d: trying another picture' % (len(placed), len(words_in_text)))
            return False
        # The last word carries the full stop, unless the sentence has "=".
        lengths = [len(w) for w in words_in_text]
        if '=' not in ' '.join(words_in_text):
            lengths[-1] += 1
        if len(set(lengths)) != len(lengths):
            log('words of equal length: trying another picture')
            return False
        by_width = sorted(placed, key=lambda b: b[2] - b[0])
        by_length = sorted(range(len(words_in_text)), key=lambda i: lengths[i])
        order = [None] * len(placed)
        for box, i in zip(by_width, by_length):
            order[i] = box
        x = ox + 60
        for box in order:
            grip = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
            target = (x + (box[2] - box[0]) // 2, oy + STRIP_TOP + 48)
            self.drag(main, grip, target)
            x += (box[2] - box[0]) + 60
        time.sleep(1.3)
        return self.solved(Image(self.capture(main)), origin)

    # ---- the "Czytanie" options ----
    def reading_tour(self):
        """Reading along, syllables and capitals, each for a child whose
        settings turn them on, on a library of one picture."""
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(5)
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        fixture = os.path.join(root, 'tests', 'sound', 'pulse_fixture.sh')
        state = os.path.join(self.tmp, 'pulse.state')
        subprocess.run(['/bin/sh', fixture, 'start', state], check=True, stdout=subprocess.DEVNULL)
        try:
            with open(state) as f:
                told = f.read().strip()
            if not told.startswith('dir='):
                raise Failure('no sound server for reading along: %s' % told)
            self.start_screen(SCREEN)
            if not self.app_log:
                self.app_log = open(os.path.join(self.tmp, 'program.log'), 'w')
            sound = told[len('dir='):]
            self.read_along(sound)
            self.letters('sylaby=tak', 'sylaby.png')
            self.letters('wielkie-litery=tak', 'wielkie_litery.png')
        finally:
            if self.app and self.app.poll() is None:
                self.app.terminate()
                self.app.wait(5)
            subprocess.run(['/bin/sh', fixture, 'stop', state], stdout=subprocess.DEVNULL)

    # ---- the big screen ----
    def big_screen_tour(self):
        """The exercise on the big screen of a child whose settings turn it
        on, at 1366 x 768 and 1920 x 1080, two words placed from the keyboard."""
        for size, out in (((1366, 768), 'duzy_ekran_1366.png'), ((1920, 1080), 'duzy_ekran_1920.png')):
            if self.app and self.app.poll() is None:
                self.app.terminate()
                self.app.wait(5)
            self.start_screen(size)
            if not self.app_log:
                self.app_log = open(os.path.join(self.tmp, 'program.log'), 'w')
            main = self.child_program('duzy_%d' % size[0], LETTERS_SENTENCE, ['duzy-ekran=tak'])
            time.sleep(2.0)
            self.xdotool('mousemove', '--window', main, 5, 5)
            for _ in range(2):
                self.xdotool('key', '--window', main, 'Right')
                time.sleep(0.2)
                self.xdotool('key', '--window', main, 'space')
                time.sleep(0.4)
            self.xdotool('mousemove', '--window', main, size[0] - 5, 5)
            time.sleep(0.5)
            path = os.path.join(self.tmp, out)
            subprocess.run(['import', '-window', 'root', path], env=self.env, check=True)
            dest = os.path.join(self.out_dir, out)
            subprocess.run(['convert', path, '-strip', '-define', 'png:exclude-chunks=date,time', dest], check=True)
            log('saved', dest)
            # Escape held (the X server repeating it) ends the program.
            self.xdotool('keydown', '--window', main, 'Escape')
            try:
                self.app.wait(6)
            except subprocess.TimeoutExpired:
                raise Failure('the big screen did not end after Escape was held')
            finally:
                subprocess.run(['xdotool', 'keyup', 'Escape'], env=self.env, capture_output=True)

    def child_program(self, name, sentence, settings, sound=None):
        """The exercise started for a new child with those settings, on a
        library of the one picture; returns its window."""
        self.editor_home = os.path.join(self.tmp, name)
        parent = os.path.join(self.editor_home, 'cwiczenie')
        library = os.path.join(parent, 'Zasoby')
        os.makedirs(library)
        sample = os.path.join(self.library_parent, 'Zasoby')
        for file in (sentence + '.jpg', sentence + '.wav', sentence + '.json', 'oklaski.wav', 'zle.wav'):
            shutil.copy(os.path.join(sample, file), library)
        env = self.editor_env()
        if sound:
            env.update({'XDG_RUNTIME_DIR': sound, 'PULSE_SERVER': 'unix:%s/pulse/native' % sound})
        for command in (['dziecko-dodaj', 'Ola'], ['dziecko-ustaw', 'Ola', 'nagroda=brak', *settings]):
            subprocess.run([self.editor, *command], env=env, check=True,
                           stdout=self.app_log, stderr=subprocess.STDOUT)
        self.app = subprocess.Popen([self.program, '--dziecko', 'Ola'], cwd=parent, env=env,
                                    stdout=self.app_log, stderr=subprocess.STDOUT)
        log('program started for', settings, 'display :%d' % self.display)
        return self.window('Liczba obrazk')

    def child_exercise(self, name, sentence, settings, sound=None):
        """The exercise for a new child with those settings, on a library of
        the one picture; returns its window and the central area's place."""
        if self.app and self.app.poll() is None:
            self.app.terminate()
            self.app.wait(5)
        main = self.child_program(name, sentence, settings, sound)
        time.sleep(2.0)
        return main, self.layout(Image(self.capture(main)))

    def letters(self, setting, name):
        main, _ = self.child_exercise('litery_' + name.split('.')[0], LETTERS_SENTENCE, [setting])
        self.xdotool('mousemove', '--window', main, 5, 5)
        time.sleep(0.5)
        self.capture(main, name)

    def read_along(self, sound):
        main, origin = self.child_exercise('czytanie', READING_SENTENCE,
                                           ['podswietlanie=tak', 'bez-bledow=tak'], sound)
        ox, oy = origin
        # The recording played at the start, heard to its end.
        time.sleep(3.0)
        self.xdotool('mousemove', '--window', main, 5, 5)
        # Errorless: Space places the pointed word only when it is next; a
        # word sent back puts the pointer somewhere again, so each try moves
        # it a different number of steps first.
        for attempt in range(40):
            for _ in range(attempt % 4):
                self.xdotool('key', '--window', main, 'Right')
                time.sleep(0.1)
            self.xdotool('key', '--window', main, 'space')
            time.sleep(0.25)
            if self.solved(Image(self.capture(main)), origin):
                break
        else:
            raise Failure('the sentence was not solved from the keyboard')
        log('solved from the keyboard')
        time.sleep(4.0)  # any sound after the right order heard to its end
        gx, gy = BUTTONS['graj']
        self.click(main, ox + gx, oy + gy)
        self.xdotool('mousemove', '--window', main, 5, 5)
        burst = []
        end = time.time() + 3.0
        while time.time() < end:
            self.shot_no += 1
            path = os.path.join(self.tmp, '%02d.png' % self.shot_no)
            subprocess.run(['import', '-window', main, path], env=self.env, check=True)
            burst.append(path)
        lit = []
        for path in burst:
            box = self.marked(Image(path), origin)
            if box and all(abs(box[0] - seen[0]) > 20 for seen, _ in lit):
                lit.append((box, path))
        log('words lit in %d captures: %s' % (len(burst), [b for b, _ in lit]))
        if len(lit) < 2:
            raise Failure('fewer than two words were seen lit (%d)' % len(lit))
        # The last two: the first word is short and may come alone.
        for (_, path), out in zip(lit[-2:], ('czytanie.png', 'czytanie2.png')):
            dest = os.path.join(self.out_dir, out)
            subprocess.run(['convert', path, '-strip', '-define', 'png:exclude-chunks=date,time', dest], check=True)
            log('saved', dest)

    def marked(self, img, origin):
        """The box of the reading along's marker below the picture, or None."""
        ox, oy = origin
        xs, ys = [], []
        for y in range(oy + STRIP_TOP - 40, min(img.height, oy + STRIP_TOP + 140), 2):
            for x in range(ox + STRIP_LEFT, min(img.width, ox + STRIP_RIGHT), 2):
                r, g, b = img.rgb(x, y)
                if r >= MARKER_MIN[0] and g >= MARKER_MIN[1] and b <= MARKER_MAX_BLUE:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 20:
            return None
        return min(xs), min(ys), max(xs), max(ys)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--program', default=os.path.join(root, 'build', 'app', 'zdaniomat'))
    parser.add_argument('--editor', default=os.path.join(root, 'build', 'editor', 'zdaniomat-edytor'))
    parser.add_argument('--library', default=os.path.join(root, 'sample'),
                        help='the folder holding "Zasoby" (the working directory of the program)')
    parser.add_argument('--out', default=os.path.join(root, 'docs', 'obrazki'))
    parser.add_argument('--keep', action='store_true', help='keep the working screenshots')
    parser.add_argument('--reading-only', action='store_true',
                        help='only the pictures of the "Czytanie" options (czytanie, czytanie2, sylaby, wielkie_litery)')
    parser.add_argument('--big-screen-only', action='store_true',
                        help='only the pictures of the big screen (duzy_ekran_1366, duzy_ekran_1920)')
    parser.add_argument('--children-only', action='store_true',
                        help="only the children's pictures (kto_cwiczy, dzieci, postepy)")
    args = parser.parse_args()
    for tool in ('Xvfb', 'xdotool', 'import', 'convert', 'xwininfo'):
        if not shutil.which(tool):
            print('zrzuty: %s is missing (apt-get install xvfb xdotool imagemagick x11-utils)' % tool, file=sys.stderr)
            return 3
    for program in (args.program, args.editor):
        if not os.access(program, os.X_OK):
            print('zrzuty: no program at %s (build it first)' % program, file=sys.stderr)
            return 3
    os.makedirs(args.out, exist_ok=True)
    session = Session(os.path.abspath(args.program), os.path.abspath(args.editor), os.path.abspath(args.library), os.path.abspath(args.out),
                      args.keep)
    try:
        if args.reading_only:
            session.reading_tour()
            log('done')
        elif args.big_screen_only:
            session.big_screen_tour()
            log('done')
        elif args.children_only:
            session.children_tour()
            log('done')
        else:
            session.run()
    except (Failure, subprocess.CalledProcessError) as e:
        print('zrzuty: FAILED:', e, file=sys.stderr)
        session.keep = True
        return 1
    finally:
        session.stop()
    return 0


if __name__ == '__main__':
    sys.exit(main())
