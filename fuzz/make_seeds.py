#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small valid examples of each input.

    fuzz/make_seeds.py        (rewrites fuzz/<area>/corpus/seed_* and fuzz/<area>/corpus_<target>/seed_*)

The fixture reader's corpus is kept by hand in fuzz/fixture/corpus.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MODEL = 0xB3


def checksum(data):
    return sum(data) & 0xFF


def frame(start, length, command, sub, payload=(), model=MODEL):
    """A short frame: start, length, command, model, sub, payload from byte 5, checksum last."""
    out = bytearray(length)
    out[0], out[1], out[2], out[3], out[4] = start, length, command, model, sub
    for i, v in enumerate(payload):
        out[5 + i] = v
    out[-1] = checksum(out[:-1])
    return bytes(out)


def data_packet(magic, family, index, number, packet_no, payload):
    """527 bytes: magic, payload length, family, index, number, packet, payload, checksum, trailer."""
    out = bytearray(527)
    out[0:4] = magic
    out[4:6] = len(payload).to_bytes(2, "big")
    out[6], out[7], out[8] = family, index, number
    out[9:11] = packet_no.to_bytes(2, "big")
    out[11:11 + len(payload)] = payload
    out[523] = checksum(out[:523])
    out[524:527] = b"\xFF\x88\x89"
    return bytes(out)


def write(area, name, data, target=None):
    folder = os.path.join(HERE, area, "corpus_" + target if target else "corpus")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed_" + name), "wb") as f:
        f.write(data)


def dispatcher_seeds():
    """First byte: 0 normal mode, 1 RDM mode; then one burst as the controller sends it."""
    fd = lambda length, cmd, sub, payload=(): frame(0xFD, length, cmd, sub, payload)
    normal = {
        "connection": fd(10, 0xC9, 0),
        "own_rate": fd(20, 0x64, 0x03, [0, 0x96]),
        "rate_ack": fd(20, 0x64, 0x03, [1, 0xA5]),
        "restart": fd(20, 0x64, 0x0B),
        "lamp_entry": fd(32, 0x60, 0x01, [0, 1, 2, 3]),
        "library_names": fd(180, 0x60, 0x03, [0] + list(b"SLOT-NAME")),
        "effect_timeline": fd(112, 0x61, 0x0D, [1, 2, 3]),
        "file_reply": fd(12, 0x6F, 0x02, [0, 17, 1, 0, 2, 0]),
        "config_reply": fd(10, 0x82, 1, [0, 3]),
        "device_info": fd(90, 0xDB, 0, list(b"ROOM")),
        "file_packet": data_packet(b"\xAA\xF2\xF1\xAA", 0x6F, 1, 17, 1, bytes(range(256)) * 2),
        "config_packet": data_packet(b"\xAA\xFF\x55\xAA", 0x80, MODEL, 1, 1, b"\x01" * 512),
        "timeline_packet": data_packet(b"\xAA\xF8\xF9\xAA", 0x61, 0, 0x0E, 1, b"\x02" * 512),
        "effect_packet": data_packet(b"\xAA\xF6\xF7\xAA", 0x61, 0, 1, 1, b"\x03" * 511)[:526],
        "scene_key": bytes([0xFC, 0x01, 0x02, 0x03, 0xB9, 0x00]),
        "air_status": bytes([0xCA, 1, 2, 3, 4, 5, 6, 7, 0xB9]),
    }
    mixed = fd(10, 0xC9, 0) + bytes([0xFC, 0x01, 0x02, 0x03, 0xB9, 0x00]) + fd(20, 0x64, 0x01) \
        + normal["file_packet"] + fd(12, 0x6F, 0x03, [0, 17, 1, 0, 0, 1])
    normal["mixed_burst"] = mixed
    # Central control: a code with counts beyond their rows, a learned code longer than its
    # frame, options with 0xFF and an out-of-range frequency.
    normal["central_code"] = fd(64, 0xD3, 111, [0, 1, 2, 3, 4, 200] + [0x55] * 50)
    normal["central_learned"] = fd(20, 0xD4, 3, [5, 200, 1, 2, 3])
    normal["central_options"] = fd(20, 0x64, 0x02, [0, 1, 0xFF, 0, 1, 99])
    # The DMX test: a page number beyond the last, and the last page's answer.
    normal["dmx_test_page"] = fd(64, 0x64, 0xF6, [0, 0, 0x11, 0, 0, 0, 27] + [0x80] * 20)
    normal["dmx_test_last"] = fd(64, 0x64, 0xF6, [0, 0, 0x11, 0, 0, 0, 26] + [0xFF] * 40)
    # Fog machine: settings with address 513 and count 11, a step of phase 3, a step of step 6.
    normal["fog_settings"] = fd(30, 0x65, 0x04, [0, 0, 3, 1, 2, 0x02, 0x01, 11, 3])
    normal["fog_step_phase3"] = fd(40, 0x65, 0x01, [0, 0, 3, 3, 0, 1, 9, 0xFF, 0xFF] + [0x80] * 10)
    normal["fog_step_6"] = fd(40, 0x65, 0x01, [0, 0, 3, 1, 0, 6, 5, 0x10, 0x27] + [0x40] * 10)
    normal["split_packet"] = normal["file_packet"][:300]
    for name, burst in normal.items():
        write("link", "normal_" + name, b"\x00" + burst)
    rdm = {
        "device_data": fd(60, 0xCD, 0xFE, [0x41, 1, 2, 3]),
        "reply": fd(50, 0xCC, 0x00, [0x21, 9, 9]),
        "page": fd(40, 0xCC, 0x03, [0x31, 1]),
        "mode_switch": fd(20, 0x60, 0x11, [0]),
        "restart": fd(20, 0x64, 0x0B),
    }
    rdm["mixed_burst"] = b"".join(rdm.values())
    for name, burst in rdm.items():
        write("link", "rdm_" + name, b"\x01" + burst)


def page_route_seeds():
    """Answers only a page listens to, for page_routes_fuzz: first byte 0 (normal mode), then a burst."""
    fd = lambda length, cmd, sub, payload=(): frame(0xFD, length, cmd, sub, payload)
    air_settings = fd(20, 0x63, 0x02, [0, 0xFF, 0x02, 3, 1, 24, 2, 7, 0x6B, 0x8C, 30, 20, 0x50])
    air_status = bytes([0xCA, 0x01, 0x00, 0x6B, 0x8C, 0x1B, 0x18, 0x50, 0xB9])
    pages = {
        "air_settings": air_settings,
        "air_settings_out_of_range": fd(20, 0x63, 0x02, [0, 0xFF, 0x02, 9, 3, 0, 7, 0, 0x10, 0x20, 40, 99, 0x99]),
        "air_status_unit1": air_status,
        "air_both": air_settings + air_status + air_status[:5],
        # Effect-light channel test: a count beyond the strip, a slot beyond the last.
        "effect_test_count": fd(64, 0x64, 0x06, [0, 0, 0x11, 0, 0, 0, 4, 0, 0, 255] + [0] * 7 + [0x7F] * 40),
        "effect_test_slot31": fd(64, 0x64, 0x06, [0, 0, 0x11, 0, 0, 0, 31, 0, 0, 8] + [0] * 7 + [0x10] * 8),
        # The block editor's tabs (mode 3, group 2, block 1): header at 7-9, fields from 12.
        "tab_motion": fd(32, 0x61, 0x01, [0, 0, 3, 2, 1, 1, 4, 3, 40, 1, 2, 0, 1, 0, 0, 0, 25, 0]),
        "tab_dimming_cleared": fd(32, 0x61, 0x51, [0, 0, 3, 2, 1, 1, 4, 80, 255, 200, 1, 11]),
        "tab_rgb_auto": fd(32, 0x61, 0x31, [0, 0, 3, 2, 1, 1, 4, 255, 128, 7, 12, 1, 0xA0, 60, 1, 3, 1, 125, 0]),
        "tab_speed_two": fd(32, 0x61, 0x03, [0, 0, 3, 2, 1, 1, 4, 1, 50, 0, 70, 0] + [0] * 12 + [2]),
        "tab_other_counts": fd(64, 0x61, 0x0A, [0, 0, 3, 2, 1, 1, 4, 1] + [9] * 27 + [1, 0, 1, 0, 1, 1, 2, 3, 200]),
        "tab_manual_step": fd(64, 0x61, 0x0B, [0, 0, 3, 2, 1, 1, 4, 5, 40, 200, 1, 0xF4, 1, 2, 0, 0xE8, 3] + [7] * 32),
        "tab_custom_points": fd(30, 0x61, 0xA9, [0, 3, 2, 1, 0, 0, 1, 10, 20, 250, 255]),
        "tab_other_block": fd(32, 0x61, 0x01, [0, 0, 3, 2, 9, 1, 4, 255, 100]),
        "ambient_step": frame(0xFD, 95, 0x35, 9, [1, 0, 0, 0, 0, 0, 1, 0x05, 0xDC, 0, 0, 6, 3, 0, 80, 172, 51, 100]),
        "ambient_step_out_of_range": frame(0xFD, 95, 0x36, 11, [0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0, 0, 21, 0, 0, 101, 173]),
        "sound_step": fd(70, 0x62, 0x0B, [0, 2, 1, 1, 1, 1, 4, 1, 10, 0, 8, 0xF0, 0, 0, 0, 255, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0xD0, 0x07] + [200] * 32),
        "sound_step_odd_lamp": fd(70, 0x62, 0x0B, [0, 25, 1, 1, 1, 9, 12, 40, 200, 0, 33, 0xFF, 0xFF, 0xFF, 0xFF, 40, 40, 40, 40, 3, 99, 99, 99, 0, 0, 2, 0xFF, 0xFF]),
        "sound_slices": fd(64, 0x62, 0x0D, [0, 0, 1, 0, 3, 0, 0, 10, 0, 20, 0, 0xD0, 0x07]),
        "sound_slices_too_many": fd(64, 0x62, 0x0D, [0, 0, 1, 0, 40] + [0xFF] * 52),
        "sound_flags": fd(95, 0x62, 0x0E, [0, 0, 1, 0, 20, 0x80, 0, 0, 0x04]),
        "sound_settings": fd(32, 0x62, 0x10, [0, 0, 1, 0, 0x20, 0x4E, 55, 0, 3]),
        "sound_order": fd(64, 0x62, 0x0C, [0, 1, 1, 1, 10, 1, 2, 0, 0] + [0] * 36 + [0xA4, 0x80, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0x23]),
        "sound_copy_finished": fd(20, 0x64, 0x64),
    }
    for name, burst in pages.items():
        write("app", "normal_" + name, b"\x00" + burst)
    # First byte 2: the recording dialog waits for the controller.
    recording = {
        "ready": fd(20, 0x61, 0xA4),
        "progress": fd(20, 0x61, 0x00, [0x9D, 0, 1, 0, 0, 0, 0x58, 0x02]),
        "ended": fd(20, 0x61, 0xA5, [0, 0, 1]),
        "whole": fd(20, 0x61, 0xA4) + fd(20, 0x61, 0x00, [0x9D, 0, 1, 0, 0, 0, 0xFF, 0xFF])
        + fd(20, 0x61, 0xA5, [0, 0, 2]),
    }
    for name, burst in recording.items():
        write("app", "recording_" + name, b"\x02" + burst)



def figure_and_plate_seeds():
    """Figure answers (0x61/0x80, 0x81), slot lists (0xA7, 0xA8) and the dimming records 25, 26."""
    fd = lambda length, cmd, sub, payload=(): frame(0xFD, length, cmd, sub, payload)
    points = [240, 120, 200, 100, 170, 70, 125, 20, 100, 50, 70, 100, 20, 125, 50, 150, 100, 190, 125, 240, 140, 220, 180, 180]
    name = list(b"wave")
    seeds = {
        "figure_motion": fd(64, 0x61, 0x80, [0, 0, 1, 52] + points + [len(name)] + name),
        "figure_gradient_long_name": fd(64, 0x61, 0x81, [0, 0, 1, 61] + points + [40] + [0xD6] * 17),
        "slot_list_colour": fd(20, 0x61, 0xA7, [0, 1, 1, 1, 1, 12, 2, 0x80, 0x80, 0, 0, 5]),
        "slot_list_pattern_beyond": fd(20, 0x61, 0xA8, [0, 1, 1, 1, 2, 200, 40, 0xFF, 0xFF, 0xFF, 0xFF, 31]),
        "dimming_25": fd(95, 0x31, 25, [0, 0, 0, 10, 11, 10, 99] + [0] * 8 + [20, 40, 120, 100]),
        "dimming_26": fd(95, 0x31, 26, [0] * 15 + [60, 62, 64, 200]),
    }
    for name, burst in seeds.items():
        write("app", "normal_" + name, b"\x00" + burst)

def package_seeds():
    """Package files: sections (20 x BB + 30-byte name) of file records (20 x AA, index, size, bytes)."""
    def section(name):
        return b"\xBB" * 20 + name.encode().ljust(30, b"\0")

    def record(index, data):
        return b"\xAA" * 20 + bytes([index]) + len(data).to_bytes(3, "big") + data

    scene = section("LampGroupConfigFile") + record(1, bytes(range(200)) * 3) + section("SceneEffectLightFile")
    for index in range(1, 17):
        scene += record(index, bytes([index]) * (index * 37))
    write("transfer", "package_scene", scene, "transfer_package_fuzz")
    figures = section("SceneFigureFile") + record(1, b"\x11" * 1030) + section("SoundControlFigureFile") \
        + record(1, b"")
    write("transfer", "package_figures", figures, "transfer_package_fuzz")


def config_package_seeds():
    """Stored configuration packets: AA FF FF AA, family 0x80, part in byte 8, trailer FF 88 89."""
    stored = lambda part, packet_no: data_packet(b"\xAA\xFF\xFF\xAA", 0x80, MODEL, part, packet_no,
                                                 bytes([part, packet_no & 0xFF]) * 256)
    everything = b"".join(stored(1, n) for n in range(1, 37))
    everything += b"".join(stored(part, 1) for part in (2, 3, 6))
    write("transfer", "config_all_parts", everything, "transfer_config_package_fuzz")
    write("transfer", "config_one_packet", stored(2, 1), "transfer_config_package_fuzz")


def intake_seeds():
    """What the PC sends: FA command frames, data packets, key frames, central-control test frames.
    The first byte sets the burst size the target cuts the stream into."""
    fa = lambda length, cmd, sub, payload=(): frame(0xFA, length, cmd, sub, payload)
    connect = bytes.fromhex("FA0AC9000000000000CD")
    rate = fa(20, 0x64, 0x03, [1, 0xA5])
    session = {
        "connect": connect,
        "connect_then_rate": connect + fa(20, 0x64, 0x03, [0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF]) + rate,
        "device_info": fa(8, 0xDB, 0),
        "settings_reads": fa(20, 0x64, 0x02, [0, 0xFF]) + fa(20, 0x60, 0x11, [0, 0xF1]),
        "file_backup": fa(12, 0x6F, 0x02, [0, 17, 1]) + fa(12, 0x6F, 0x01, [0, 17, 1, 0, 0, 1])
        + fa(12, 0x6F, 0x03, [0, 17, 1, 0, 0, 1]),
        "file_load": fa(12, 0x6F, 0x04, [0, 17, 1, 0, 2, 0])
        + data_packet(b"\xAA\xF1\xF2\xAA", 0x6F, 1, 17, 1, b"\x05" * 512),
        "config_backup": fa(10, 0x82, 1) + fa(10, 0x81, 1, [0, 1]) + fa(10, 0x80, 1, [0, 1]),
        "config_load": fa(10, 0x82, 2, [0, 1])
        + data_packet(b"\xAA\xFF\xFF\xAA", 0x80, MODEL, 2, 1, b"\x06" * 512),
        "scene_key": bytes([0xFB, 0x01, 0x02, 0x03, 0x04, 0x05]),
        "central_test": bytes([0xEA, 0x05, 0xE1, 0x10, 0xFF]),
        "guarded_format": fa(20, 0x64, 0x08, [0, 0x4B, 0x56, 0x4C, 0x47]),
    }
    for name, stream in session.items():
        for burst in (64, 7):
            write("sim", "%s_by%d" % (name, burst), bytes([burst - 1]) + stream)


if __name__ == "__main__":
    dispatcher_seeds()
    page_route_seeds()
    figure_and_plate_seeds()
    package_seeds()
    config_package_seeds()
    intake_seeds()
