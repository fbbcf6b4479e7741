#!/usr/bin/python3
"""Writes the fuzz targets' committed inputs: corpus/<target>/ holds seeds taken from the tests'
fixtures and small valid files; crashers/<target>/ holds the hostile files that once crashed,
overflowed or ran away, so that CI replays them.

Run from this folder: /usr/bin/python3 make_inputs.py
"""
import io
import os
import shutil
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EDITOR = os.path.join(ROOT, "editor", "tests", "fixtures")
SHOWS = os.path.join(ROOT, "controller", "tests", "fixtures", "shows")
SCRAMBLE = 0x9E3779B9

sys.path.insert(0, os.path.join(ROOT, "controller", "tests", "fixtures", "archives"))
from make_picture_archives import png, png_chunk  # noqa: E402
from make_picture_bombs import gif_bomb, pictures as costly_pictures, png_bomb  # noqa: E402
from PIL import Image  # noqa: E402


def put(kind, target, name, data):
    folder = os.path.join(kind, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def copy(target, source):
    put("corpus", target, os.path.basename(source), open(source, "rb").read())


def wav(channels, rate, bits, data, byte_rate=None, declared=None):
    block = channels * bits // 8
    byte_rate = rate * block if byte_rate is None else byte_rate
    fmt = struct.pack("<HHIIHH", 1, channels, rate & 0xFFFFFFFF, byte_rate & 0xFFFFFFFF, block & 0xFFFF, bits)
    size = len(data) if declared is None else declared
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", size) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def picture(kind, size=(140, 50)):
    out = io.BytesIO()
    Image.new("RGB", size, (0, 128, 128)).save(out, kind)
    return out.getvalue()


def doubling_theme(last, tail):
    """$v0 holds ten digits and each $vN joins $v(N-1) twice, up to $v<last>; then the tail."""
    lines = ["$v0=0123456789"] + ["$v%d=$v%d+$v%d" % (n, n - 1, n - 1) for n in range(1, last + 1)]
    return ("\n".join(lines) + "\n" + tail).encode()


def patched_dot(source, offset, plain):
    """The download file with plain bytes put at offset, scrambled with the file's own key."""
    data = bytearray(open(source, "rb").read())
    key = struct.unpack("<I", bytes(data[0:4]))[0] ^ SCRAMBLE
    key_bytes = struct.pack("<I", key)
    for i, byte in enumerate(plain):
        data[offset + i] = byte ^ key_bytes[(offset + i) % 4]
    return bytes(data)


DEVICE = ('<device page="0" name="Fog" manu="" power="" size="" weight="" safe="" channelnum="2" '
          'safechannel="" dmx="%s"><Effect effectName="On" duration="100" description="" content="1,2"/></device>')
CUE = ('<cue x="0" y="0" type="1" mode="1" effindex="0" timecode="1000" prefire="0" durf="%d" inter="%d" '
       'cycf="%d" times="%d" angle="" position="">%s</cue>')


def project(*elements):
    return ('<?xml version="1.0" encoding="UTF-8"?><Root><path music="" korval="" user="" pyro="" '
            'dottime="0" offset="0" boots="1"/>' + "".join(elements) + "</Root>").encode()


# Seeds from the tests' fixtures.
for name in ("examples.pro", "merge.pro", "badvalues.pro"):
    copy("fuzz_project", os.path.join(EDITOR, "project", name))
for name in sorted(os.listdir(os.path.join(EDITOR, "devlib"))):
    copy("fuzz_device_library", os.path.join(EDITOR, "devlib", name))
for name in ("pyro_KORVAL_demo.xlsx", "pyro_KORVAL_inline.xlsx", "pyro_KORVAL_badref.xlsx"):
    copy("fuzz_workbook", os.path.join(EDITOR, name))
copy("fuzz_controller_files", os.path.join(ROOT, "controller", "tests", "fixtures", "libraries", "dev_USER_small.xml"))
for name in sorted(os.listdir(SHOWS)):
    copy("fuzz_dot" if name.endswith(".dot2") else "fuzz_csv_twin", os.path.join(SHOWS, name))
tone = bytes((i * 7) & 0xFF for i in range(1600))
put("corpus", "fuzz_editor_wav", "mono16.wav", wav(1, 8000, 16, tone))
put("corpus", "fuzz_editor_wav", "stereo8.wav", wav(2, 8000, 8, tone))
put("corpus", "fuzz_controller_wav", "stereo16.wav", wav(2, 44100, 16, tone))
put("corpus", "fuzz_controller_wav", "mono8.wav", wav(1, 8000, 8, tone))
put("corpus", "fuzz_config", "config",
    b"machine_number=\nserver_ip=\nserver_port=9175\nbackligth_time=3600\ndel_confirm=false\n"
    b"global_safe_channel=0\ncustom_id=0102\nrf22_channel=1\ntcp_mode=server\nvolume=50\n")
put("corpus", "fuzz_links", "frames",
    b"\x0f\x7e\x2f\x44\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0d\x0a\x05\xa3\x01\x20\x00\x00")
put("corpus", "fuzz_show_list", "namelist", "demo\n[W]web show\n\n../escape\n演出\n".encode())
put("corpus", "fuzz_pictures", "key.png", png(140, 50))
put("corpus", "fuzz_pictures", "key.jpg", picture("JPEG"))
put("corpus", "fuzz_pictures", "key.gif", picture("GIF"))
put("corpus", "fuzz_pictures", "small.bmp", picture("BMP", (24, 8)))
put("corpus", "fuzz_pictures", "drawing.svg",
    b'<svg xmlns="http://www.w3.org/2000/svg" width="140" height="50"><rect width="9" height="9"/></svg>')
put("corpus", "fuzz_pictures", "30000x30000_cut_off.png",
    b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 1, 0, 0, 0, 0))
    + struct.pack(">I", 150000) + b"IDAT")
costly = costly_pictures()
for name in ("interlaced_fits.png", "texts_fit.png", "ztxt_over.png", "gif_fits.gif", "gif_damaged.gif"):
    put("corpus", "fuzz_pictures", name, costly[name])
put("corpus", "fuzz_pictures", "16x16_inflating_to_4_mib.png", png_bomb(4))
put("corpus", "fuzz_pictures", "16x16_gif_codes_for_8_million_pixels.gif", gif_bomb(4000))
copy("fuzz_theme", os.path.join(ROOT, "tools", "sample_root", "config_color"))
put("corpus", "fuzz_theme", "pictures",
    b"$p=background-image: url(:/lock.png);\nlabel_info=$p + color:red;\n"
    b"pushButton_back=image: url('/korval/picture0/p0');\nlabel_one=border-image: url(\"/korval/screensaver.png\")\n")

# The hostile files.
put("crashers", "fuzz_editor_wav", "byte_rate_wraps_to_8.wav", wav(12, 0x0AAAAAAB, 16, bytes(1024)))
put("crashers", "fuzz_editor_wav", "byte_rate_wraps_to_1.wav", wav(1, 0x20000001, 8, bytes(4096)))
put("crashers", "fuzz_controller_wav", "byte_rate_1_data_past_end.wav",
    wav(2, 44100, 16, bytes(64), byte_rate=1, declared=0xFFFFFF00))
put("crashers", "fuzz_controller_wav", "rate_1_ghz.wav", wav(2, 1000000000, 16, bytes(64)))
demo = os.path.join(SHOWS, "demo.dot2")
put("crashers", "fuzz_dot", "time_stamp_2_63.dot2", patched_dot(demo, 20, b"\x7f" + b"\xff" * 7))
put("crashers", "fuzz_dot", "music_offset_minus_56.dot2", patched_dot(demo, 15, struct.pack(">I", 4294967256)))
header = "Device,Name,Timecode,Addr,Model,Effect,Duration(s),Prefire(s),Tri Delay(s),Cycle(s),Times\n"
put("crashers", "fuzz_csv_twin", "overflowing_values.csv", (header +
    "Dmx,B,999999:00:00:000,1,↑↑↑,E,1.00,0.00,0.00,0.00,1\n"
    "Dmx,B,00:00:01:000,1,↑↑↑,E,1e303,0.00,0.00,0.00,1\n"
    "Dmx,B,00:00:01:000,1,→,E,nan,nan,nan,nan,2147483647\n").encode())
put("crashers", "fuzz_project", "address_at_int_end.pro", project(DEVICE % "2147483647"))
put("crashers", "fuzz_project", "times_past_32_bits.pro",
    project(CUE % (2000000000, 2000000000, 2000000000, 99, DEVICE % "1,3")))
put("crashers", "fuzz_project", "address_repeated.pro", project(CUE % (500, 500, 500, 99, DEVICE % ",".join(["1"] * 20000))))
put("crashers", "fuzz_pictures", "key_of_30000x30000.png", png(30000, 30000))
put("crashers", "fuzz_pictures", "16x16_inflating_to_400_mib.png", png_bomb(400))
put("crashers", "fuzz_pictures", "text_chunk_of_1.8_gb_in_a_small_file.png", costly_pictures()["chunk_past_end.png"])
put("crashers", "fuzz_pictures", "16x16_gif_codes_for_260_million_pixels.gif", gif_bomb(100 * 1000))
put("crashers", "fuzz_theme", "doubled_to_5_gb", doubling_theme(29, "pushButton_back=$v29\n"))
put("crashers", "fuzz_theme", "past_the_theme_bound", doubling_theme(12, "r=$v12\n" * 30))
put("crashers", "fuzz_device_library", "effect_without_values.xml",
    b'<Root><Product productName="Strobe" channelNum="1" safeChannel="[0, 0, 0, 0, 0, 0]">'
    b'<Effect effectName="Flash" duration="1.00" description="" content="[1, 2]"/></Product></Root>')
